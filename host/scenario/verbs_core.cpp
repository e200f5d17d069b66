// Verbs of the engine's own services: loading libraries and calling their slots, strict
// mode, console variables and commands, the clock and the game files, the engine frame,
// what the engine recorded (console lines, engine calls, errors, memory pools, files not
// given back) and what it shows (screenshots, pixels).
#include <cstdlib>
#include <string>

#include "host/core/engine.h"
#include "host/core/frame.h"
#include "host/core/picture.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

// The name must be a word; an unknown one is bad input listing every registered loader in name
// order.
void Load(Run &run, const Args &args) {
  args.ExpectCount(1);
  const std::string name = args.Word(0);
  const LoadFunction load = FindLoader(name);
  if (load == nullptr) {
    std::string known;
    for (const std::string &library : LoaderNames()) known += (known.empty() ? "" : ", ") + library;
    throw BadInput{"unknown library \"" + name + "\" (known: " + known + ")"};
  }
  load(run, name);
}
const VerbRegistrar kLoad("load", "load NAME", Load);

// Tries the tables in name order and stops at the first that claims the slot, so a slot name
// present in two tables reaches the earlier-named one. The whole Args goes to each table with the
// slot name at 0, which is why slot arguments start at 1; when no table claims it, the message
// lists every table asked.
void Call(Run &run, const Args &args) {
  args.ExpectAtLeast(1);
  const std::string name = args.Word(0);
  std::string tables;
  for (const auto &[table, call] : CallTables()) {
    if (call(run, name, args)) return;
    tables += (tables.empty() ? "" : ", ") + table;
  }
  throw BadInput{name + " is not a slot of any table (" + tables + ")"};
}
const VerbRegistrar kCall("call", "call NAME ARGS...", Call);

void ExpectResult(Run &run, const Args &args) {
  args.ExpectCount(1);
  const std::string expected = args.Text(0);
  // The comparison is of text as FormatAnswer wrote it, so a double answer of 1.0 is stored as "1"
  // and only "1" matches; a void slot stores nothing and the message says "nothing".
  if (LastCallAnswer() != expected)
    throw Failure{"expected the last call to answer " + expected + ", it answered " +
                  (LastCallAnswer().empty() ? "nothing" : LastCallAnswer())};
}
const VerbRegistrar kExpectResult("expect result", "expect result TEXT", ExpectResult);

void Strict(Run &run, const Args &args) {
  args.ExpectCount(1);
  const std::string mode = args.Word(0);
  // Any word other than on or off is reported with the verb's usage.
  if (mode != "on" && mode != "off") args.BadUsage();
  Engine().calls.SetStrict(mode == "on");
}
const VerbRegistrar kStrict("strict", "strict on|off", Strict);

void Allow(Run &run, const Args &args) {
  args.ExpectAtLeast(1);
  // Each name must be a word; a bad one throws after the names before it have already been
  // allowed.
  for (size_t i = 0; i < args.Size(); ++i) Engine().calls.Allow(args.Word(i));
}
const VerbRegistrar kAllow("allow", "allow NAME...", Allow);

// NAME must be a word; VALUE may be a word or a quoted string.
void Cvar(Run &run, const Args &args) {
  args.ExpectCount(2);
  const std::string name = args.Word(0);
  const std::string value = args.Text(1);
  EngineState &engine = Engine();
  // The console's "set": a variable nobody registered yet is created.
  if (engine.cvars.Find(name) == nullptr) engine.cvars.Get(name.c_str(), value.c_str(), 0, "");
  engine.cvars.Set(name.c_str(), value.c_str());
}
const VerbRegistrar kCvar("cvar", "cvar NAME VALUE", Cvar);

void Cmd(Run &run, const Args &args) {
  args.ExpectAtLeast(1);
  const Line &line = args.Source();
  // One quoted string is the text itself; otherwise the words as written.
  const std::string text = args.Size() == 1 && args.At(0).kind == Token::Kind::String ? args.At(0).text : line.rest;
  EngineState &engine = Engine();
  engine.commands.Execute(text);
  engine.commands.ExecuteBuffer();
}
const VerbRegistrar kCmd("cmd", "cmd TEXT", Cmd);

void Time(Run &run, const Args &args) {
  args.ExpectCount(1);
  // Sets the clock to an absolute time in seconds rather than advancing it.
  Engine().clock.Set(args.Float(0));
}
const VerbRegistrar kTime("time", "time SECONDS", Time);

void File(Run &run, const Args &args) {
  args.ExpectCount(2);
  const std::string path = args.Text(0);
  // A false answer from Put means the path would leave the game folder; CONTENT may be a word or a
  // quoted string.
  if (!Engine().files.Put(path, args.Text(1))) {
    throw BadInput{"file paths stay inside the game folder: \"" + path + "\""};
  }
}
const VerbRegistrar kFile("file", "file PATH CONTENT", File);

// A plain frame is one in which no time passes; N frames of FRAMETIME seconds each advance
// the clock first, then run the whole frame.
void Frame(Run &run, const Args &args) {
  // A plain frame passes no frametime; a zero answer from RunEngineFrame means no library is
  // loaded, for both forms.
  if (args.Size() == 0) {
    if (RunEngineFrame() == 0) throw BadInput{"no library is loaded to run a frame"};
    return;
  }
  args.ExpectCount(2);
  const long long count = args.Integer(0);
  const double frametime = args.Float(1);
  if (count < 1 || count > 100000) throw BadInput{"a run is 1 to 100000 frames"};
  // The negated test also refuses nan. "frame 3 0.1" advances the clock three times by 0.1,
  // running a frame after each step, 0.3 seconds in all.
  if (!(frametime > 0.0 && frametime <= 0.25)) throw BadInput{"a frame lasts more than 0 and at most 0.25 seconds"};
  for (long long i = 0; i < count; ++i) {
    Engine().clock.Advance(frametime);
    // Frames run before a throw here stay run; the clock is already advanced for the failing one.
    if (RunEngineFrame(frametime) == 0) throw BadInput{"no library is loaded to run a frame"};
  }
}
const VerbRegistrar kFrame("frame", "frame [N FRAMETIME]", Frame);

void PrintConsole(Run &run, const Args &args) {
  args.ExpectCount(0);
  // Printing leaves the console record as it is, so later expectations still see these lines.
  for (const std::string &line : Engine().console.Lines()) run.Say("console: " + line);
}
const VerbRegistrar kPrintConsole("print console", "print console", PrintConsole);

void PrintCalls(Run &run, const Args &args) {
  args.ExpectCount(0);
  for (const std::string &name : Engine().calls.Calls()) run.Say("engine call: " + name);
}
const VerbRegistrar kPrintCalls("print calls", "print calls", PrintCalls);

void PrintErrors(Run &run, const Args &args) {
  args.ExpectCount(0);
  for (const std::string &message : Engine().errors.Messages()) run.Say("Host_Error: " + message);
}
const VerbRegistrar kPrintErrors("print errors", "print errors", PrintErrors);

void PrintPools(Run &run, const Args &args) {
  args.ExpectCount(0);
  // Each pool's totals first, then every block still live with the file and line that allocated
  // it.
  for (const MemPools::PoolInfo &pool : Engine().pools.Pools()) {
    run.Say("pool \"" + pool.name + "\": " + std::to_string(pool.blocks) + " blocks, " + std::to_string(pool.bytes) +
            " bytes");
  }
  for (const MemPools::Block &block : Engine().pools.LiveBlocks()) {
    run.Say("  live block of " + std::to_string(block.size) + " bytes from " + block.file + ":" +
            std::to_string(block.line));
  }
}
const VerbRegistrar kPrintPools("print pools", "print pools", PrintPools);

void ExpectConsole(Run &run, const Args &args) {
  args.ExpectCount(1);
  const std::string text = args.Text(0);
  // Passes when any console line contains TEXT anywhere, not only when a whole line equals it.
  if (!Engine().console.Contains(text)) throw Failure{"expected a console line containing \"" + text + "\""};
}
const VerbRegistrar kExpectConsole("expect console", "expect console \"TEXT\"", ExpectConsole);

void ExpectCall(Run &run, const Args &args) {
  args.ExpectCount(1);
  const std::string name = args.Word(0);
  if (!Engine().calls.Called(name)) throw Failure{"expected an engine call of " + name + ", there was none"};
}
const VerbRegistrar kExpectCall("expect call", "expect call NAME", ExpectCall);

void ExpectNoCall(Run &run, const Args &args) {
  args.ExpectCount(1);
  const std::string name = args.Word(0);
  // Counted rather than just tested so the failure can say how many calls there were.
  const size_t count = Engine().calls.Count(name);
  if (count != 0) {
    throw Failure{"expected no engine call of " + name + ", there were " + std::to_string(count)};
  }
}
const VerbRegistrar kExpectNoCall("expect no-call", "expect no-call NAME", ExpectNoCall);

void ExpectCvar(Run &run, const Args &args) {
  args.ExpectCount(2);
  const std::string name = args.Word(0);
  const std::string value = args.Text(1);
  const cvar_t *var = Engine().cvars.Find(name);
  if (var == nullptr) throw Failure{"expected the variable " + name + " to be \"" + value + "\", it does not exist"};
  // A variable with a null string compares as empty, so an empty VALUE matches it.
  const std::string actual = var->string ? var->string : "";
  if (actual != value)
    throw Failure{"expected the variable " + name + " to be \"" + value + "\", it is \"" + actual + "\""};
}
const VerbRegistrar kExpectCvar("expect cvar", "expect cvar NAME VALUE", ExpectCvar);

void ExpectFilesFreed(Run &run, const Args &args) {
  args.ExpectCount(0);
  // Open counts the loaded file buffers not yet freed; any nonzero count fails.
  const size_t open = Engine().file_buffers.Open();
  if (open != 0) throw Failure{"expected every loaded file to be freed, " + std::to_string(open) + " are not"};
}
const VerbRegistrar kExpectFilesFreed("expect files-freed", "expect files-freed", ExpectFilesFreed);

// Nothing drawn is a failure of the scenario's expectations, not bad input.
const Picture &Screen() {
  const Picture *screen = CurrentScreen();
  if (screen == nullptr) throw Failure{"nothing has been drawn yet"};
  return *screen;
}

void Screenshot(Run &run, const Args &args) {
  args.ExpectCount(1);
  const std::string name = args.Text(0);
  // At least five characters so that ".png" alone is refused; the suffix test is case-sensitive,
  // so ".PNG" is refused.
  if (name.size() < 5 || name.compare(name.size() - 4, 4, ".png") != 0) throw BadInput{"a screenshot is a .png file"};
  const Picture &screen = Screen();
  std::string error;
  if (!SavePng(screen, run.OutputPath(name), &error)) throw Failure{"cannot write " + name + ": " + error};
  run.Say("saved " + name + " (" + std::to_string(screen.width) + "x" + std::to_string(screen.height) + ")");
}
const VerbRegistrar kScreenshot("screenshot", "screenshot FILE.png", Screenshot);
// The menu's spelling runs the same function and writes the same screen.
const VerbRegistrar kMenuScreenshot("menu screenshot", "menu screenshot FILE.png", Screenshot);

int Channel(const Args &args, size_t i) {
  const long long v = args.Integer(i);
  // Channels are single bytes; the message counts arguments from 1.
  if (v < 0 || v > 255) throw BadInput{"argument " + std::to_string(i + 1) + " must be 0 to 255"};
  return static_cast<int>(v);
}

// The screen's pixel at (X, Y) against the channels from argument 2 on, each within the
// tolerance.
void CheckPixel(const Args &args, size_t channels, int tolerance) {
  const Picture &screen = Screen();
  const int x = static_cast<int>(args.Integer(0)), y = static_cast<int>(args.Integer(1));
  const std::string where = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  // Outside the screen is a failure, not bad input, since the screen size is only known at run
  // time.
  if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) throw Failure{where + " is outside the screen"};
  const auto got = screen.At(x, y);
  std::string is, expected;
  bool same = true;
  // Every channel is compared and listed even after a mismatch, so the message shows the whole
  // pixel. With tolerance 2, got 10 wanting 12 passes and wanting 13 fails.
  for (size_t i = 0; i < channels; ++i) {
    const int want = Channel(args, 2 + i);
    if (std::abs(want - got[i]) > tolerance) same = false;
    is += (i ? " " : "") + std::to_string(got[i]);
    expected += (i ? " " : "") + std::to_string(want);
  }
  if (!same) throw Failure{where + " is (" + is + "), expected (" + expected + ")"};
}

// Drivers round blends differently: two steps either way pass unless told otherwise.
void ExpectPixel(Run &run, const Args &args) {
  // X, Y and four channels, with an optional seventh argument; without it the tolerance stays 2.
  args.ExpectBetween(6, 7);
  long long tolerance = 2;
  if (args.Size() == 7) {
    tolerance = args.Integer(6);
    if (tolerance < 0 || tolerance > 255) throw BadInput{"a tolerance is 0 to 255"};
  }
  CheckPixel(args, 4, static_cast<int>(tolerance));
}
const VerbRegistrar kExpectPixel("expect pixel", "expect pixel X Y R G B A [TOLERANCE]", ExpectPixel);

// The menu's older spelling: red, green and blue exactly.
void ExpectRgbPixel(Run &run, const Args &args) {
  // Exactly X, Y and three channels, compared with no tolerance; alpha is not checked.
  args.ExpectCount(5);
  CheckPixel(args, 3, 0);
}
const VerbRegistrar kExpectMenuPixel("expect menu-pixel", "expect menu-pixel X Y R G B", ExpectRgbPixel);

// How many pixels of the rectangle X Y W H have the colour of `channels` numbers that
// follow it, between MIN and MAX (the whole rectangle when MAX is not given).
void CountPixels(Run &run, const Args &args, size_t channels) {
  // The rectangle, the channels and MIN, with an optional MAX: four channels allow 9 or 10
  // arguments.
  args.ExpectBetween(5 + channels, 6 + channels);
  const Picture &screen = Screen();
  const long long x = args.Integer(0), y = args.Integer(1), w = args.Integer(2), h = args.Integer(3);
  // The whole rectangle must lie on the screen; W and H must be at least 1.
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > screen.width || y + h > screen.height) {
    throw Failure{"the rectangle (" + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
                  std::to_string(h) + ") is not inside the " + std::to_string(screen.width) + "x" +
                  std::to_string(screen.height) + " screen"};
  }
  int colour[4];
  std::string named;
  for (size_t i = 0; i < channels; ++i) {
    colour[i] = Channel(args, 4 + i);
    named += (i ? " " : "") + std::to_string(colour[i]);
  }
  const long long least = args.Integer(4 + channels);
  const bool bounded = args.Size() == 6 + channels;
  // Without MAX the bound is the rectangle's area, which no count can exceed, so only MIN is
  // tested: a 10x10 rectangle with MIN 50 passes on 50 to 100 matches.
  const long long most = bounded ? args.Integer(5 + channels) : w * h;
  if (least < 0 || (bounded && most < least)) throw BadInput{"MIN must be at least 0 and MAX at least MIN"};
  long long count = 0;
  for (long long py = y; py < y + h; ++py) {
    for (long long px = x; px < x + w; ++px) {
      const auto p = screen.At(static_cast<int>(px), static_cast<int>(py));
      bool same = true;
      // Channels match exactly here; there is no tolerance as in expect pixel.
      for (size_t i = 0; i < channels; ++i) same = same && p[i] == colour[i];
      count += same ? 1 : 0;
    }
  }
  // The count is said before checking, so a failing run still shows it in the transcript.
  run.Say(std::to_string(count) + " pixels of that colour");
  if (count < least || count > most) {
    throw Failure{
        std::to_string(count) + " pixels of (" + named + ") in the rectangle, expected " +
        (bounded ? std::to_string(least) + " to " + std::to_string(most) : "at least " + std::to_string(least))};
  }
}

// Red, green, blue and alpha.
void ExpectPixels(Run &run, const Args &args) { CountPixels(run, args, 4); }
const VerbRegistrar kExpectPixels("expect pixels", "expect pixels X Y W H R G B A MIN [MAX]", ExpectPixels);

// The menu's form: red, green and blue.
void ExpectMenuPixels(Run &run, const Args &args) { CountPixels(run, args, 3); }
const VerbRegistrar kExpectMenuPixels("expect menu-pixels", "expect menu-pixels X Y W H R G B MIN [MAX]",
                                      ExpectMenuPixels);

}  // namespace

}  // namespace host::scenario
