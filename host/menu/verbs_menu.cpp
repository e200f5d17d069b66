// Scenario verbs of the menu's engine side: the screen size, what the menu drew, the
// commands and sounds it sent, and screenshots of the software compositor's frame
// ("menu screenshot"; the plain "screenshot" belongs to the GL renderer's frame).
#include <string>

#include "host/menu/menu_engine.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

void Screen(Run &run, const Args &args) {
  args.ExpectCount(2, "menu screen WIDTH HEIGHT");
  const long long width = args.Integer(0);
  const long long height = args.Integer(1);
  if (width <= 0 || height <= 0 || width > MenuPictures::kMaxSide || height > MenuPictures::kMaxSide) {
    throw BadInput{"the screen size must be between 1 and " + std::to_string(MenuPictures::kMaxSide)};
  }
  MenuSetScreen(static_cast<int>(width), static_cast<int>(height));
  run.Say("screen " + std::to_string(width) + "x" + std::to_string(height));
}

void Screenshot(Run &run, const Args &args) {
  args.ExpectCount(1, "menu screenshot FILE.png");
  const std::string name = args.Text(0);
  if (name.empty()) throw BadInput{"screenshot needs a file name"};
  const std::string path = run.OutputPath(name);
  std::string error;
  if (!MenuHost().compositor.SavePng(path, &error)) throw Failure{"screenshot " + name + ": " + error};
  run.Say("screenshot " + name + " " + std::to_string(MenuHost().compositor.Width()) + "x" +
          std::to_string(MenuHost().compositor.Height()));
}

void ExpectPixel(Run &run, const Args &args) {
  args.ExpectCount(5, "expect menu-pixel X Y R G B");
  const auto pixel = MenuHost().compositor.Pixel(static_cast<int>(args.Integer(0)), static_cast<int>(args.Integer(1)));
  for (int i = 0; i < 3; ++i) {
    if (pixel[i] != args.Integer(2 + i)) {
      throw Failure{"pixel " + std::to_string(args.Integer(0)) + "," + std::to_string(args.Integer(1)) + " is " +
                    std::to_string(pixel[0]) + " " + std::to_string(pixel[1]) + " " + std::to_string(pixel[2])};
    }
  }
  run.Say("pixel ok");
}

void PrintLines(Run &run, std::vector<std::string> &lines, const Args &args, const char *usage) {
  args.ExpectCount(0, usage);
  for (const std::string &line : lines) run.Say(line);
  lines.clear();
}

void Draws(Run &run, const Args &args) { PrintLines(run, MenuHost().draws, args, "menu draws"); }
void Commands(Run &run, const Args &args) { PrintLines(run, MenuHost().commands, args, "menu commands"); }
void Sounds(Run &run, const Args &args) { PrintLines(run, MenuHost().sounds, args, "menu sounds"); }

const VerbRegistrar kScreen("menu screen", "menu screen WIDTH HEIGHT", Screen);
const VerbRegistrar kScreenshot("menu screenshot", "menu screenshot FILE.png", Screenshot);
const VerbRegistrar kExpectPixel("expect menu-pixel", "expect menu-pixel X Y R G B", ExpectPixel);
const VerbRegistrar kDraws("menu draws", "menu draws", Draws);
const VerbRegistrar kCommands("menu commands", "menu commands", Commands);
const VerbRegistrar kSounds("menu sounds", "menu sounds", Sounds);

}  // namespace

}  // namespace host::scenario
