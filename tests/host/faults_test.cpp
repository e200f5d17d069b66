// A fault of a library, an engine call used wrongly, fails the scenario at the line that
// caused it, whichever table the call came through.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "host/core/services.h"
#include "host/scenario/runner.h"
#include "host/scenario/verbs.h"
#include "tests/support/folders.h"
#include "tests/support/temp_dir.h"

namespace {

// A library giving back a buffer the engine never handed out.
void FreeForeign(host::scenario::Run &, const host::scenario::Args &) {
  static int foreign = 0;
  host::services::FreeFile(&foreign);
}

const host::scenario::VerbRegistrar kFreeForeign("free-foreign", "free-foreign", FreeForeign);

TEST(ScenarioFaults, ABufferFreedThatWasNeverHandedOutFailsItsLine) {
  const qorv_test::TempDir temp;
  const std::string path = temp / "t.scenario";
  ASSERT_TRUE(qorv_test::WriteFile(path, "# a comment\nfree-foreign\nfree-foreign\n"));
  std::ostringstream out, err;
  EXPECT_EQ(host::scenario::RunFile(path, out, err), host::scenario::kFailed);
  EXPECT_EQ(err.str(), path + ":2: COM_FreeFile was given a buffer COM_LoadFile never handed out\n");
  EXPECT_EQ(out.str(), "> free-foreign\n") << "the run stops there";
}

}  // namespace
