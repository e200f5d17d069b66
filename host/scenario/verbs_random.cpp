// The engine's random source: scripted answers for the next draws ("random V..."), and
// the record of every draw with its range and answer ("print randoms").
#include <string>
#include <vector>

#include "host/core/engine.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

void Script(Run &run, const Args &args) {
  args.ExpectAtLeast(1);
  for (size_t i = 0; i < args.Size(); ++i) Engine().random.Script(args.Float(i));
}
const VerbRegistrar kRandom("random", "random VALUE...", Script);

const std::vector<std::string> &Draws() { return Engine().random.Draws(); }
const RecordRegistrar kDraws("randoms", "random", Draws);

}  // namespace

}  // namespace host::scenario
