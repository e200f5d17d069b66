// The engine's model table: "model PATH" names a model the libraries can load; "frames N"
// gives it that many frames (a sprite without a file).
#include <string>

#include "host/core/engine.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

void Model(Run &run, const Args &args) {
  if (args.Size() != 1 && (args.Size() != 3 || args.Word(1) != "frames")) args.ExpectCount(1);
  const std::string path = args.Text(0);
  const long long frames = args.Size() == 3 ? args.Integer(2) : 1;
  if (frames < 1 || frames > 256) throw BadInput{"a model has 1 to 256 frames"};
  const int index = Engine().models.Add(path);
  if (index == 0) throw BadInput{"a model name has 1 to 63 characters: \"" + path + "\""};
  Engine().models.Get(index)->numframes = static_cast<int>(frames);
  run.Say(path + " = " + std::to_string(index));
}
const VerbRegistrar kModel("model", "model PATH [frames N]", Model);

}  // namespace

}  // namespace host::scenario
