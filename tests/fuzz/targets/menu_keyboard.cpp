// The keyboard screen's "gfx/shell/kb_act.lst" (the actions) and "gfx/shell/kb_def.lst"
// (the default bindings), read when the screen opens and by its "Reset"; then drawn.
//
// Input: a selector byte (even: the actions, odd: the defaults), then the file; the
// other file is a small valid one.
#include <cstdint>
#include <string>

#include "host/core/engine.h"
#include "host/core/key_bindings.h"
#include "menu/screens/controls.h"
#include "menu/term/kit/buffer.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::BindMenu();
  if (size < 1) return 0;
  const bool actions = (data[0] & 1) == 0;
  const std::string input = actions ? "gfx/shell/kb_act.lst" : "gfx/shell/kb_def.lst";
  // The screen opens over no binding: the previous input's "Reset" left its own.
  host::Keys().Clear();
  host::Engine().files.Put("gfx/shell/kb_act.lst", "\"+attack\" \"Fire\"\n\"blank\" \"Moves\"\n");
  host::Engine().files.Put("gfx/shell/kb_def.lst", "\"MOUSE1\" \"+attack\"\n");
  fuzz::PutInput(input, fuzz::Bytes(data + 1, size - 1));
  const size_t open = fuzz::OpenFiles();
  menu::screens::Controls controls;
  controls.menu_exec(1);  // "Reset"
  fuzz::ExpectFilesGivenBack(open);
  fuzz::ReachedIfRead(input);
  host::Engine().commands.Execute("");
  fuzz::ForgetRecords();
  return 0;
}
