// The engine's model table: "model PATH" names a model the libraries can load.
#include <string>

#include "host/core/engine.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

void Model(Run &run, const Args &args) {
  args.ExpectCount(1);
  const std::string path = args.Text(0);
  const int index = Engine().models.Add(path);
  if (index == 0) throw BadInput{"a model name has 1 to 63 characters: \"" + path + "\""};
  run.Say(path + " = " + std::to_string(index));
}
const VerbRegistrar kModel("model", "model PATH", Model);

}  // namespace

}  // namespace host::scenario
