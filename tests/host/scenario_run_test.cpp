// qorv-host as a program: exit codes, "file:line: reason" on standard error and the
// transcript on standard output, for scenarios written by the test.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "tests/support/process.h"
#include "tests/support/scenario_stops.h"
#include "tests/support/temp_dir.h"

namespace {

using Result = qorv_test::RunResult;

// Each test gets its own temporary directory; scenarios are written to one fixed file name in it,
// and the host program runs as a child process with the overrides in env.
class ScenarioRun : public ::testing::Test {
 protected:
  qorv_test::TempDir temp;
  // Must stay below temp, because members are initialized in declaration order and this reads
  // temp's path.
  std::string dir = temp.path();
  // The map holds raw pointers, so each string must outlive the run; a stored dir.c_str() stays
  // valid because dir lives as long as the fixture.
  std::map<std::string, const char *> env;  // replaces variables of the same names for the child

  Result RunText(const std::string &text) {
    const std::string path = dir + "/t.scenario";
    // Binary mode keeps bytes such as 0xff and NUL unchanged. The temporary stream is closed at
    // the end of this statement, so the file is complete before the host reads it.
    std::ofstream(path, std::ios::binary) << text;
    return RunPath(path);
  }
  Result RunPath(const std::string &path) { return qorv_test::RunHost(path, env); }
};

TEST_F(ScenarioRun, BadInputExitsTwoWithFileAndLine) {
  const std::pair<const char *, const char *> cases[] = {
      // the text, and the reason after "t.scenario:"
      {"cvar developer 1\nfrobnicate now\n", "2: unknown verb \"frobnicate\""},
      {"# fine\n\nexpect console \"unclosed\n", "3: malformed line: unclosed string"},
      {"print nothing\n", "1: \"print\" takes one of "},
      {"expect\n", "1: \"expect\" takes one of "},
      {"strict maybe\n", "1: usage: strict on|off"},
      {"cvar onlyname\n", "1: usage: cvar NAME VALUE"},
      {"load no_such_library\n", "1: unknown library \"no_such_library\" (known: "},
      {"load ../nullrender\n", "1: unknown library \"../nullrender\""},
      {"load nullrender\ncall WorldToScreen [1 2 3] \"x\"\n",
       "2: argument 2 of WorldToScreen must be a list [ ... ] or null"},
      {"load nullrender\ncall R_AddEntity zero 1\n", "2: argument 1 of R_AddEntity must be null"},
      {"load nullrender\ncall R_DecalRemoveAll 99999999999\n",
       "2: argument 1 of R_DecalRemoveAll: 99999999999 is out of range"},
      {"load nullrender\ncall GL_FreeTexture -1\n", "2: argument 1 of GL_FreeTexture: -1 is out of range"},
      {"\"string first\"\n", "1: a line must start with a verb"},
      {"call R_Init\n", "1: no renderer is loaded"},
      {"load nullrender\ncall NoSuchSlot\n", "2: NoSuchSlot is not a slot of any table ("},
      {"load nullrender\ncall RefGetParm 34\n", "2: RefGetParm takes 2 arguments, not 1"},
      {"load nullrender\ncall RefGetParm 34 \"x\"\n", "2: argument 2 of RefGetParm must be an integer"},
      {"load nullrender\nload nullrender\n", "2: a renderer is loaded already"},
  };
  for (const auto &[text, message] : cases) qorv_test::ExpectTextStops(text, 2, message);
}

TEST_F(ScenarioRun, ALaterBadLineStopsTheRunBeforeAnythingRuns) {
  const Result result = RunText("cvar developer 1\ncmd developer\nnonsense\n");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
}

TEST_F(ScenarioRun, FailedExpectationsExitOneWithFileAndLine) {
  const std::pair<const char *, const char *> cases[] = {
      {"cvar developer 1\nexpect console \"never printed\"\n",
       "2: expected a console line containing \"never printed\""},
      {"expect call R_Init_Video\n", "1: expected an engine call of R_Init_Video, there was none"},
      {"load nullrender\nexpect no-call R_Init_Video\n", "2: expected no engine call of R_Init_Video, there were 1"},
      {"strict on\nload nullrender\n", "2: strict mode: engine call R_Init_Video was not allowed"},
  };
  // Exit status 1 marks a scenario that parsed but whose expectations failed, apart from 2 for bad
  // input. In strict mode, loading the renderer makes an engine call of R_Init_Video that no allow
  // permitted.
  for (const auto &[text, message] : cases) qorv_test::ExpectTextStops(text, 1, message);
}

TEST_F(ScenarioRun, PassingScenarioPrintsItsTranscript) {
  // The C++ escapes leave the scenario's expect argument as "\"developer\" is \"2\"", which
  // unescapes to the console text "developer" is "2" that the cmd line prints.
  const Result result = RunText(
      "# a comment line\n"
      "cvar developer 2\n"
      "cmd \"developer\"\n"
      "print console\n"
      "expect console \"\\\"developer\\\" is \\\"2\\\"\"\n");
  EXPECT_EQ(result.status, 0) << result.err;
  // Each scenario line is echoed after "> ", and print console adds the console lines indented by
  // two spaces and labelled "console:".
  EXPECT_EQ(result.out,
            "> cvar developer 2\n"
            "> cmd \"developer\"\n"
            "> print console\n"
            "  console: \"developer\" is \"2\"\n"
            "> expect console \"\\\"developer\\\" is \\\"2\\\"\"\n");
  EXPECT_EQ(result.err, "");
}

TEST_F(ScenarioRun, MissingLibraryIsBadInput) {
  // qorv-host itself is found as usual; the deliverables folder it is told about is empty.
  env["QORV_BIN_DIR"] = dir.c_str();
  const Result result = RunText("load nullrender\n");
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("t.scenario:1: cannot find library " + dir + "/nullrender.so"), std::string::npos)
      << result.err;
}

TEST_F(ScenarioRun, MissingScenarioFileIsBadInput) {
  // No file is written at this path, so opening it fails before any line is read.
  const Result result = RunPath(dir + "/does-not-exist.scenario");
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("cannot open scenario"), std::string::npos);
}

TEST_F(ScenarioRun, BinaryGarbageIsBadInputNotACrash) {
  // Control bytes and 0xff go into the library name. The NUL is pushed on its own because a NUL
  // inside the literal would end the C string that builds the std::string.
  std::string garbage = "load \x01\x02\xff nullrender\n";
  garbage.push_back('\0');
  garbage += "\n";
  const Result result = RunText(garbage);
  // Only the status is checked: the host must reject these bytes as bad input rather than crash.
  EXPECT_EQ(result.status, 2);
}

}  // namespace
