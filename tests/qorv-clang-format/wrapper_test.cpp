// The wrapper as developers run it: real clang-format releases linked first on
// the search path or named by QORV_CLANG_FORMAT_BIN, and small fake formatters
// for what a real one cannot show.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/qorv-clang-format/run_util.h"
#include "utils/qorv-clang-format/config.h"
#include "utils/qorv-clang-format/transform.h"

namespace {

namespace fs = std::filesystem;
using qcf_test::MakeDirs;
using qcf_test::ReadFile;
using qcf_test::RunProgram;
using qcf_test::RunRequest;
using qcf_test::RunResult;
using qcf_test::TempDir;
using qcf_test::WriteFile;
using qcf_test::WriteScript;

// The reference release: run directly to produce expected output and linked or named for the
// wrapper, so these tests need it installed at this path.
const char kClangFormat19[] = "/usr/bin/clang-format-19";

// The wrapper's exact help text; HelpPrintsTheUsageAndWinsOverVersion checks it is 556 bytes, so
// any edit here must change that count as well.
const char kUsage[] =
	"qorv-clang-format: clang-format wrapper with qorv3d-tylk extensions\n"
	"\n"
	"Usage: qorv-clang-format [clang-format options] [<file> ...]\n"
	"       qorv-clang-format -i <file> ...\n"
	"\n"
	"Most clang-format flags are forwarded as-is but there are limitations:\n"
	"* --key value must be passed as --key=value\n"
	"\n"
	"Use QORV_CLANG_FORMAT_BIN envvar to override the clang-format binary;\n"
	" setting it also skips the version probe.\n"
	"\n"
	"Wrapper's config is shared with clang-format config, but extended keys\n"
	" start with comment hash.\n"
	"New keys:\n"
	"    QorvCollapseParens, accepts 'true' or 'false'\n";

// The project's layout: tabs, spaces inside parentheses, so that clang-format
// writes "( (" and the wrapper has something to collapse.
const char kStyle[] =
	"BasedOnStyle: LLVM\n"
	"UseTab: ForIndentation\n"
	"IndentWidth: 8\n"
	"TabWidth: 8\n"
	"ColumnLimit: 120\n"
	"SpacesInParens: Custom\n"
	"SpacesInParensOptions:\n"
	"  Other: true\n";

std::string StyleWithKey(const char *value)
{
	return std::string("# QorvCollapseParens: ") + value + "\n" + kStyle;
}

// A test's world: a folder with a "bin" folder put first on the search path.
class Sandbox
{
public:
	Sandbox()
	{
		MakeDirs(tmp_ / "bin");
		MakeDirs(tmp_ / "work");
	}

	std::string path(const std::string &name) const
	{
		return tmp_ / name;
	}
	std::string work() const
	{
		return tmp_ / "work";
	}
	std::string search_path() const
	{
		return tmp_ / "bin" + ":/usr/bin:/bin";
	}

	// "clang-format" on the search path is this program.
	void LinkClangFormat(const std::string &program) const
	{
		// symlink fails when the name already exists, so any earlier link or fake is removed
		// first; the unlink result is ignored because there may be nothing yet.
		unlink(path("bin/clang-format").c_str());
		ASSERT_EQ(symlink(program.c_str(), path("bin/clang-format").c_str()), 0);
	}
	void FakeClangFormat(const std::string &body) const
	{
		// The fake is a script under the same name, so the wrapper reaches it through the search
		// path unless the variable names another program.
		WriteScript(path("bin/clang-format"), body);
	}

	// The wrapper with clang-format from the search path, or the one the variable
	// names when program is given.
	RunResult Wrapper(std::vector<std::string> args, const std::string &input = "", const char *program = nullptr,
		std::string cwd = "", long file_size_limit = -1) const
	{
		RunRequest request;
		// The wrapper becomes argv[0], ahead of the caller's arguments.
		args.insert(args.begin(), qcf_test::WrapperPath());
		request.argv = args;
		request.cwd = cwd.empty() ? work() : cwd;
		request.input = input;
		const std::string path_value = search_path();
		request.env["PATH"] = path_value.c_str();
		request.env["QORV_CLANG_FORMAT_BIN"] = program;
		// -1 by default; InPlaceFailureKeepsTheOriginalAndGoesOn passes 4096 so that rewriting its
		// big file fails.
		request.file_size_limit = file_size_limit;
		return RunProgram(request);
	}

	RunResult Direct(const std::string &program, std::vector<std::string> args, const std::string &input = "",
		std::string cwd = "") const
	{
		// The reference run: the program itself with no PATH or formatter variable set in the
		// request, for comparing the wrapper's output against.
		RunRequest request;
		args.insert(args.begin(), program);
		request.argv = args;
		request.cwd = cwd.empty() ? work() : cwd;
		request.input = input;
		return RunProgram(request);
	}

private:
	TempDir tmp_;
};

std::string TransformedInProcess(const std::string &in)
{
	qcf_buf_t out = {};
	EXPECT_EQ(Transform(in.data(), &out, in.size()), 1);
	std::string result(out.data ? out.data : "", out.len);
	BufFree(&out);
	return result;
}

// The project's own sources, as relative paths: what the wrapper is for.
std::vector<std::string> ProjectSources()
{
	// Missing folders are skipped; folder links are followed, but only regular files that are not
	// links themselves and end in .cpp or .h are taken.
	const fs::path top = qcf_test::SourceDir();
	std::vector<std::string> files;
	for (const char *folder : {"utils", "public"}) {
		if (!fs::is_directory(top / folder))
			continue;
		for (const auto &entry : fs::recursive_directory_iterator(top / folder, fs::directory_options::follow_directory_symlink)) {
			const std::string ext = entry.path().extension().string();
			if (entry.is_regular_file() && !entry.is_symlink() && (ext == ".cpp" || ext == ".h"))
				files.push_back(entry.path().lexically_relative(top).string());
		}
	}
	// Sorting fixes the order of the file arguments and so of the concatenated output that several
	// tests compare.
	std::sort(files.begin(), files.end());
	return files;
}

// Copies the sources into root, keeping their folders; answers the copied ones.
std::vector<std::string> CopySources(const std::string &root)
{
	// A file that fails to copy is reported and left out, so later runs name only files present in
	// the copy.
	std::vector<std::string> copied;
	for (const std::string &rel : ProjectSources()) {
		const fs::path to = fs::path(root) / rel;
		fs::create_directories(to.parent_path());
		std::error_code ec;
		fs::copy_file(fs::path(qcf_test::SourceDir()) / rel, to, ec);
		if (!ec)
			copied.push_back(rel);
		else
			ADD_FAILURE() << "cannot copy " << rel << ": " << ec.message();
	}
	return copied;
}

// ---------------------------------------------------------------------------
// Without the key: exactly clang-format.

// clang-format takes a good part of a second to start here, so the sources go to
// it in one run as file arguments, and one of them through standard input.
TEST(QcfWrapper, WithoutTheKeyOutputIsClangFormatsOverTheProjectSources)
{
	Sandbox box;
	const std::vector<std::string> files = CopySources(box.work());
	// With no files every comparison below would hold trivially.
	ASSERT_FALSE(files.empty());
	WriteFile(box.work() + "/.clang-format", StyleWithKey("false"));
	// The search-path run and the named run then use the same release as the reference.
	box.LinkClangFormat(kClangFormat19);

	const RunResult expected = box.Direct(kClangFormat19, files);
	ASSERT_EQ(expected.status, 0) << expected.err;
	// A null program means the search path with the version probe; the name means the variable and
	// no probe. Both must match.
	for (const char *program : {static_cast<const char *>(nullptr), kClangFormat19}) {
		const RunResult got = box.Wrapper(files, "", program);
		EXPECT_EQ(got.status, 0) << got.err;
		// Compared with == so a failure prints the short message instead of both whole multi-file
		// outputs, which EXPECT_EQ would print.
		EXPECT_TRUE(got.out == expected.out) << "output differs from clang-format's, program "
											 << (program ? program : "from the search path");
	}

	const std::string &rel = files.back();
	const std::string text = ReadFile(box.work() + "/" + rel);
	const std::vector<std::string> args = {"--assume-filename=" + rel};
	const RunResult piped_expected = box.Direct(kClangFormat19, args, text);
	const RunResult piped = box.Wrapper(args, text);
	EXPECT_EQ(piped.status, piped_expected.status) << piped.err;
	EXPECT_TRUE(piped.out == piped_expected.out) << rel << " through standard input differs from clang-format's";
}

TEST(QcfWrapper, BadOptionGivesClangFormatsStatus)
{
	Sandbox box;
	box.LinkClangFormat(kClangFormat19);
	const std::vector<std::string> args = {"--no-such-option", "--style=LLVM"};
	const RunResult expected = box.Direct(kClangFormat19, args, "int x;\n");
	ASSERT_NE(expected.status, 0);
	for (const char *program : {static_cast<const char *>(nullptr), kClangFormat19}) {
		const RunResult got = box.Wrapper(args, "int x;\n", program);
		EXPECT_EQ(got.status, expected.status);
		EXPECT_EQ(got.out, expected.out);
		EXPECT_FALSE(got.err.empty()) << "clang-format's own complaint should reach standard error";
	}
}

TEST(QcfWrapper, NoStyleFileAboveLeavesTheOutputAlone)
{
	Sandbox box;
	// A formatter that echoes its input, so whatever changes in the output is the wrapper's doing.
	WriteScript(box.path("cat-formatter"), "exec cat\n");
	const std::string text = "f( (x) );\n";
	char found[1024];
	// A style file above the temporary folder could switch the collapse on, so the test skips
	// rather than fails.
	if (FindConfig(box.work().c_str(), found, sizeof(found)))
		GTEST_SKIP() << "a style file lies above the temporary folder: " << found;
	// No arguments, so the text goes through standard input to the echoing script, named by the
	// variable and so not probed.
	const RunResult got = box.Wrapper({}, text, box.path("cat-formatter").c_str());
	EXPECT_EQ(got.status, 0) << got.err;
	EXPECT_EQ(got.out, text);
}

// ---------------------------------------------------------------------------
// With the key.

TEST(QcfWrapper, CollapseIsStableCompilesAndMatchesInPlace)
{
	Sandbox box;
	const std::vector<std::string> files = CopySources(box.work());
	ASSERT_FALSE(files.empty());
	WriteFile(box.work() + "/.clang-format", StyleWithKey("true"));

	// Through the pipe, every file one after the other: clang-format's output collapsed.
	const RunResult plain = box.Direct(kClangFormat19, files);
	ASSERT_EQ(plain.status, 0) << plain.err;
	const RunResult piped = box.Wrapper(files, "", kClangFormat19);
	ASSERT_EQ(piped.status, 0) << piped.err;
	EXPECT_TRUE(piped.out == TransformedInProcess(plain.out)) << "not clang-format's output collapsed";
	// If no source gained a "( (" pair after formatting, the equality above would prove nothing.
	EXPECT_NE(piped.out, plain.out) << "no source had anything to collapse; the check proves nothing";

	// In place on the copies, twice: the same text as the pipe, then no change.
	std::vector<std::string> args = files;
	// The same files again, now rewritten in place with "-i" put first.
	args.insert(args.begin(), "-i");
	// The second pass checks stability: files already collapsed must stay the same and still match
	// the piped output.
	for (int pass = 1; pass <= 2; pass++) {
		const RunResult got = box.Wrapper(args, "", kClangFormat19);
		ASSERT_EQ(got.status, 0) << got.err;
		// In-place runs must stay silent on standard error.
		EXPECT_EQ(got.err, "");
		std::string all;
		for (const std::string &rel : files)
			all += ReadFile(box.work() + "/" + rel);
		// Reading the files in sorted order rebuilds the piped output, which listed the files in
		// that same order.
		EXPECT_TRUE(all == piped.out) << "the files in place differ from the pipe's output after pass " << pass;
	}

	// Every transformed source still compiles. A source that did not compile before
	// (someone's work in progress) proves nothing either way, so only one that
	// compiles from the untouched tree counts.
	std::string list;
	for (const std::string &rel : files)
		list += rel + '\n';
	WriteFile(box.path("files"), list);
	// The check script compiles the transformed copy with the copy's folder searched before the
	// original tree; on failure it compiles the untouched source and prints the name only if that
	// compiles. It always exits 0, so xargs ends with status 0 and only printed names mark
	// failures.
	WriteScript(box.path("check"),
		"compile() { g++ -std=c++17 -fsyntax-only -I\"$1\" -I\"$ORIG\" \"$1/$2\" >/dev/null 2>&1; }\n"
		"compile \"$WORK\" \"$1\" || { compile \"$ORIG\" \"$1\" && echo \"$1\"; }\n"
		"exit 0\n");
	RunRequest request;
	// Runs the check once per listed file (-n 1) with as many parallel processes as nproc reports;
	// "sh" becomes $0, the four paths $1 to $4, and WORK and ORIG are exported for the script.
	request.argv = {"/bin/sh", "-c",
		"WORK=\"$1\" ORIG=\"$2\" CHECK=\"$3\"; export WORK ORIG; "
		"xargs -P \"$(nproc)\" -n 1 \"$CHECK\" < \"$4\"",
		"sh", box.work(), qcf_test::SourceDir(), box.path("check"), box.path("files")};
	const RunResult compiled = RunProgram(request);
	EXPECT_EQ(compiled.status, 0) << compiled.err;
	// Each name printed is a source that compiled untouched but not after the collapse.
	EXPECT_EQ(compiled.out, "") << "these no longer compile after the collapse:\n"
								<< compiled.out;
}

TEST(QcfWrapper, CollapseSparesLiteralsAndComments)
{
	Sandbox box;
	WriteFile(box.work() + "/.clang-format", StyleWithKey("true"));
	// Parentheses appear in code and also in a string, a line comment, a block comment, a raw
	// string, beside a digit separator and inside a u8 character literal.
	const std::string text =
		"int f(int a) { return g((a + 1) * 2, (a)); }\n"
		"const char *s = \"g( (a + 1) )\"; // g( (a + 1) )\n"
		"/* g( (a + 1) ) */ const char *r = R\"x(g( (a + 1) ))x\";\n"
		"int n = f((1'000 + 2) * 3, (u8'('));\n";
	const std::string expected =
		"int f( int a ) { return g(( a + 1 ) * 2, ( a )); }\n"
		"const char *s = \"g( (a + 1) )\"; // g( (a + 1) )\n"
		"/* g( (a + 1) ) */ const char *r = R\"x(g( (a + 1) ))x\";\n"
		"int n = f(( 1'000 + 2 ) * 3, ( u8'(' ));\n";
	const RunResult got = box.Wrapper({"--assume-filename=a.cpp"}, text, kClangFormat19);
	EXPECT_EQ(got.status, 0) << got.err;
	EXPECT_EQ(got.out, expected);
}

TEST(QcfWrapper, NearestStyleFileDecidesAndOnlyItsCommentLinesCount)
{
	Sandbox box;
	WriteScript(box.path("cat-formatter"), "exec cat\n");
	const std::string cat = box.path("cat-formatter");
	const std::string deep = box.work() + "/a/b/c";
	MakeDirs(deep);
	const std::string text = "f( (x) ); // ( (\n";
	const std::string collapsed = "f((x)); // ( (\n";

	struct Step {
		const char *file;
		const char *content;
		const char *expected_is;
	};
	// The steps run in order over files that persist between them. b's file without '#' is the
	// nearest and gives plain despite a's true; a later valid line overrides an earlier one; c's
	// file without the key is nearest at the end and gives plain.
	const Step steps[] = {
		{"a/.clang-format", "# QorvCollapseParens: true\n", "collapsed"},
		{"a/b/.clang-format", "QorvCollapseParens: true\n", "plain"},
		{"a/b/.clang-format", "# QorvCollapseParens: true\n# QorvCollapseParens: false\n", "plain"},
		{"a/b/.clang-format", "# QorvCollapseParens: false\n#QorvCollapseParens:true\n", "collapsed"},
		{"a/b/c/.clang-format", "BasedOnStyle: LLVM\n", "plain"},
	};
	for (const Step &step : steps) {
		WriteFile(box.work() + "/" + step.file, step.content);
		// Run from a/b/c with the echoing formatter, so only the nearest style file decides the
		// output.
		const RunResult got = box.Wrapper({}, text, cat.c_str(), deep);
		EXPECT_EQ(got.status, 0) << got.err;
		EXPECT_EQ(got.out, std::string(step.expected_is) == "collapsed" ? collapsed : text)
			<< "after writing " << step.file << ": " << step.content;
	}
}

// ---------------------------------------------------------------------------
// Version, help and exit statuses.

TEST(QcfWrapper, VersionShowsClangFormatsOwnLine)
{
	Sandbox box;
	box.LinkClangFormat(kClangFormat19);
	const RunResult expected = box.Direct(kClangFormat19, {"--version"});
	ASSERT_EQ(expected.status, 0);
	for (const char *flag : {"--version", "-version"}) {
		for (const char *program : {static_cast<const char *>(nullptr), kClangFormat19}) {
			const RunResult got = box.Wrapper({"--style=LLVM", flag}, "", program);
			EXPECT_EQ(got.status, 0) << flag;
			EXPECT_EQ(got.out, expected.out) << flag;
		}
	}
}

TEST(QcfWrapper, HelpPrintsTheUsageAndWinsOverVersion)
{
	Sandbox box;
	// Pins the help text's length at 556 bytes without the terminator.
	ASSERT_EQ(sizeof(kUsage) - 1, 556u);
	const std::vector<std::vector<std::string>> calls = {
		{"--help"}, {"-h"}, {"-help"}, {"--help", "--version"}, {"-version", "-h"}, {"-i", "x.cpp", "-help"}};
	for (const auto &args : calls) {
		// The variable names nothing runnable: help needs no formatter.
		const RunResult got = box.Wrapper(args, "", "/nonexistent/clang-format");
		EXPECT_EQ(got.status, 0) << args[0];
		EXPECT_EQ(got.out, kUsage) << args[0];
		EXPECT_EQ(got.err, "");
	}
}

TEST(QcfWrapper, ClangFormatOnThePathMustBeAtLeast17)
{
	Sandbox box;
	struct VersionCase {
		const char *program;
		// 0 marks an accepted release; any other value is the major the refusal message must name.
		int major; // 0: accepted
	};
	const VersionCase cases[] = {
		{"/usr/bin/clang-format-14", 14},
		{"/usr/bin/clang-format-16", 16},
		{kClangFormat19, 0},
	};
	for (const VersionCase &c : cases) {
		box.LinkClangFormat(c.program);
		const RunResult got = box.Wrapper({"--style=LLVM"}, "int  x ;\n");
		if (c.major) {
			// Refused with status 2 and a fixed message, and nothing formatted on standard output.
			EXPECT_EQ(got.status, 2) << c.program;
			EXPECT_EQ(got.err, "qorv-clang-format: clang-format " + std::to_string(c.major) + " found, need >= 17\n");
			EXPECT_EQ(got.out, "");
		}
		else {
			EXPECT_EQ(got.status, 0) << c.program << ": " << got.err;
			// "int  x ;" becoming "int x;" shows the accepted release really ran.
			EXPECT_EQ(got.out, "int x;\n");
		}
	}

	// Naming the program skips the check: an old release runs when asked for by name.
	box.LinkClangFormat("/usr/bin/clang-format-14");
	// The search path now holds 14, but the variable names 16, which runs unprobed even though it
	// is below 17.
	const RunResult named = box.Wrapper({"--style=LLVM"}, "int  x ;\n", "/usr/bin/clang-format-16");
	EXPECT_EQ(named.status, 0) << named.err;
	EXPECT_EQ(named.out, "int x;\n");
}

TEST(QcfWrapper, ExitStatusesWithFakeFormatters)
{
	struct FakeCase {
		const char *name;
		const char *script; // the fake clang-format
		bool named;         // by the variable, else first on the search path
		const char *input;
		int status;
		const char *out;
		const char *err;
	};
	const char *kProbe = "qorv-clang-format: cannot probe clang-format version (binary: clang-format)\n";
	// Unnamed fakes are probed: no marker, a failing status, empty output or no number give status
	// 2 with kProbe, major 16 gives the version refusal, and a fake answering 17 to --version then
	// echoes input. Named fakes run unprobed: their status, output and error pass through, and one
	// killed by a signal gives status 1 with no message.
	const FakeCase cases[] = {
		{"no version line", "echo 'some formatter 19.1'\n", false, "x\n", 2, "", kProbe},
		{"version answer fails", "echo 'clang-format version 19.1'\nexit 1\n", false, "x\n", 2, "", kProbe},
		{"version is empty", "exit 0\n", false, "x\n", 2, "", kProbe},
		{"version without a number", "echo 'clang-format version x19'\n", false, "x\n", 2, "", kProbe},
		{"major 16", "echo 'fake clang-format version 16.0.0'\n", false, "x\n", 2, "",
			"qorv-clang-format: clang-format 16 found, need >= 17\n"},
		{"major 17 is accepted",
			"if [ \"$1\" = --version ]; then echo 'fake clang-format version 17.0.1'; exit 0; fi\nexec cat\n", false,
			"f( (x) );\n", 0, "f( (x) );\n", ""},
		{"own status passed on", "echo partial\necho oops >&2\nexit 3\n", true, "x\n", 3, "partial\n", "oops\n"},
		{"silent program named by the variable", "exit 0\n", true, "x\n", 0, "", ""},
		{"killed by a signal", "kill -KILL $$\n", true, "x\n", 1, "", ""},
	};
	for (const FakeCase &c : cases) {
		// A fresh Sandbox for each case, so no fake or file carries over from another.
		Sandbox box;
		box.FakeClangFormat(c.script);
		const std::string fake = box.path("bin/clang-format");
		const RunResult got = box.Wrapper({}, c.input, c.named ? fake.c_str() : nullptr);
		EXPECT_EQ(got.status, c.status) << c.name;
		EXPECT_EQ(got.out, c.out) << c.name;
		EXPECT_EQ(got.err, c.err) << c.name;
	}
}

TEST(QcfWrapper, ProgramThatCannotBeStarted)
{
	Sandbox box;
	const std::string missing = box.path("no-such-clang-format");

	const RunResult run = box.Wrapper({"--style=LLVM"}, "int x;\n", missing.c_str());
	// 127 when the named program cannot be started, with nothing on standard output.
	EXPECT_EQ(run.status, 127);
	EXPECT_EQ(run.out, "");

	const RunResult version = box.Wrapper({"--version"}, "", missing.c_str());
	EXPECT_EQ(version.status, 127);
	// The message names the program and the system's reason.
	EXPECT_EQ(version.err, "qorv-clang-format: cannot exec " + missing + ": No such file or directory\n");

	// Nothing called clang-format anywhere on the search path: the probe cannot run.
	RunRequest request;
	request.argv = {qcf_test::WrapperPath(), "--style=LLVM"};
	const std::string path_value = box.path("bin");
	request.env["PATH"] = path_value.c_str();
	// An empty variable counts as unset: the wrapper looks on the search path, which holds only
	// the empty bin folder, so the probe fails with status 2.
	request.env["QORV_CLANG_FORMAT_BIN"] = "";
	const RunResult unprobed = RunProgram(request);
	EXPECT_EQ(unprobed.status, 2);
	EXPECT_EQ(unprobed.err, "qorv-clang-format: cannot probe clang-format version (binary: clang-format)\n");
}

TEST(QcfWrapper, OutputNobodyReadsIsAFailure)
{
	Sandbox box;
	WriteScript(box.path("cat-formatter"), "exec cat\n");
	RunRequest request;
	request.argv = {qcf_test::WrapperPath()};
	request.input = "int x;\n";
	const std::string program = box.path("cat-formatter");
	request.env["QORV_CLANG_FORMAT_BIN"] = program.c_str();
	// No one reads the wrapper's output, so its write fails; the wrapper must report that with
	// status 1, not 0.
	request.reader_gone = true;
	const RunResult got = RunProgram(request);
	EXPECT_EQ(got.status, 1) << "the output was lost, yet the wrapper did not say so";
}

// ---------------------------------------------------------------------------
// In place.

TEST(QcfWrapper, InPlaceTouchesOnlyFileArguments)
{
	Sandbox box;
	// The key with no other style, and a formatter that does nothing, so only the wrapper's
	// collapse changes files.
	WriteFile(box.work() + "/.clang-format", "# QorvCollapseParens: true\n");
	WriteScript(box.path("noop"), "exit 0\n");
	const std::string text = "f( (x) );\n";
	// Files named like the options: they must not be taken for file arguments.
	for (const char *name : {"src.cpp", "-", "--style=file"})
		WriteFile(box.work() + "/" + name, text);

	// "--style=file" is an option and "-" means standard input, so only src.cpp is post-processed
	// even though files with all three names exist.
	const RunResult got = box.Wrapper({"-i", "--style=file", "src.cpp", "-"}, "", box.path("noop").c_str());
	EXPECT_EQ(got.status, 0);
	EXPECT_EQ(got.err, "");
	EXPECT_EQ(ReadFile(box.work() + "/src.cpp"), "f((x));\n");
	EXPECT_EQ(ReadFile(box.work() + "/-"), text);
	EXPECT_EQ(ReadFile(box.work() + "/--style=file"), text);
}

TEST(QcfWrapper, InPlaceFailureKeepsTheOriginalAndGoesOn)
{
	Sandbox box;
	WriteFile(box.work() + "/.clang-format", "# QorvCollapseParens: true\n");
	WriteScript(box.path("noop"), "exit 0\n");
	std::string big;
	while (big.size() < 64 * 1024)
		big += "f( (x) );\n";
	WriteFile(box.work() + "/big.cpp", big);
	WriteFile(box.work() + "/small.cpp", "g( (y) );\n");

	// Files may not grow past 4 KiB: the big file's new text cannot be written.
	const RunResult got =
		box.Wrapper({"-i", "missing.cpp", "big.cpp", "small.cpp"}, "", box.path("noop").c_str(), "", 4096);
	// Each file that could not be post-processed is reported in argument order and makes the
	// status 1, yet small.cpp after the failure is still collapsed.
	EXPECT_EQ(got.status, 1);
	EXPECT_EQ(got.err,
		"qorv-clang-format: post-process failed for missing.cpp\n"
		"qorv-clang-format: post-process failed for big.cpp\n");
	// The rewrite over the limit failed, so big.cpp must still hold its original text.
	EXPECT_TRUE(ReadFile(box.work() + "/big.cpp") == big) << "the original was damaged";
	EXPECT_EQ(ReadFile(box.work() + "/small.cpp"), "g((y));\n");
	EXPECT_FALSE(fs::exists(box.work() + "/missing.cpp"));
	size_t entries = 0;
	for (const auto &entry : fs::directory_iterator(box.work())) {
		(void)entry;
		entries++;
	}
	EXPECT_EQ(entries, 3u) << "a temporary file was left behind";
}

TEST(QcfWrapper, InPlaceKeepsLinksAndModes)
{
	Sandbox box;
	WriteFile(box.work() + "/.clang-format", "# QorvCollapseParens: true\n");
	WriteScript(box.path("noop"), "exit 0\n");
	MakeDirs(box.work() + "/real");
	WriteFile(box.work() + "/real/target.cpp", "f( (x) );\n", 0750);
	ASSERT_EQ(symlink("real/target.cpp", (box.work() + "/link.cpp").c_str()), 0);

	// In place through the link: the link stays a link, the target's text changes, and its mode
	// 0750 is kept.
	const RunResult got = box.Wrapper({"-i", "link.cpp"}, "", box.path("noop").c_str());
	EXPECT_EQ(got.status, 0) << got.err;
	EXPECT_TRUE(fs::is_symlink(box.work() + "/link.cpp"));
	EXPECT_EQ(ReadFile(box.work() + "/real/target.cpp"), "f((x));\n");
	struct stat st;
	ASSERT_EQ(stat((box.work() + "/real/target.cpp").c_str(), &st), 0);
	EXPECT_EQ(st.st_mode & 07777, 0750u);
}

TEST(QcfWrapper, InPlaceStopsOnClangFormatsFailure)
{
	Sandbox box;
	WriteFile(box.work() + "/.clang-format", "# QorvCollapseParens: true\n");
	WriteScript(box.path("fails"), "exit 4\n");
	WriteFile(box.work() + "/a.cpp", "f( (x) );\n");
	const RunResult got = box.Wrapper({"-i", "a.cpp"}, "", box.path("fails").c_str());
	// The formatter's status 4 passes through and post-processing is skipped, so the file keeps
	// its "( (".
	EXPECT_EQ(got.status, 4);
	EXPECT_EQ(ReadFile(box.work() + "/a.cpp"), "f( (x) );\n");
}

TEST(QcfWrapper, InPlaceEmptyFileStaysEmpty)
{
	Sandbox box;
	WriteFile(box.work() + "/.clang-format", StyleWithKey("true"));
	WriteFile(box.work() + "/empty.cpp", "");
	const RunResult got = box.Wrapper({"-i", "empty.cpp"}, "", kClangFormat19);
	EXPECT_EQ(got.status, 0) << got.err;
	EXPECT_EQ(got.err, "");
	EXPECT_EQ(ReadFile(box.work() + "/empty.cpp"), "");
}

} // namespace
