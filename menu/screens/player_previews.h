// The two previews of the multiplayer settings: the player's logo in its colour, and the
// player model, either as its preview picture recoloured by the engine or as the engine's
// own preview entity, which the engine renders into the menu. Each is recomputed from the
// console variables whenever an entry that affects it changes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "menu/engine/ui_engine.h"
#include "menu/ui/picture.h"

namespace menu::screens {

// One choice of cl_logocolor: the value written, the bands it tints the logo with from the
// top (none: untinted) and the label's localisation key.
struct LogoColor {
  const char *value;
  const char *label;
  std::vector<ui::BandColour> stripes;
};

// The 17 colours, "FullColor" first.
const std::vector<LogoColor> &logo_colors();
// The row of the colour with that value; 0 ("FullColor") when none has it.
size_t logo_color_row(std::string_view value);

class Logo {
 public:
  struct File {
    std::string path;
    std::string name;  // the file name without folders and extension
  };
  struct Preview {
    std::vector<ui::BandColour> stripes;
    Picture picture;  // handle 0: the picture did not load
  };

  // The logo pictures of "logos/*.*": BMP and PNG files other than "remapped".
  static std::vector<File> list_files();

  // From cl_logofile and cl_logocolor; a file name that is no logo keeps the preview.
  void update_preview();

  std::vector<File> files;
  std::optional<Preview> preview;
};

class Model {
 public:
  // The folders of "models/player/*" that hold their model, "NAME/NAME.mdl".
  static std::vector<std::string> list_names();

  // Resets the engine's preview entity to stand the model in view, turned as it was, and
  // loads the model's preview picture recoloured in topcolor and bottomcolor.
  void update_preview();

  std::vector<std::string> names;
  std::optional<Picture> preview;  // none: the engine renders the entity
  bool dragging = false;
};

}  // namespace menu::screens
