// qorv-clang-format: runs clang-format with the developer's arguments, then
// applies the project's own parenthesis rule when the style file asks for it.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "utils/qorv-clang-format/buf.h"
#include "utils/qorv-clang-format/child.h"
#include "utils/qorv-clang-format/config.h"
#include "utils/qorv-clang-format/files.h"
#include "utils/qorv-clang-format/transform.h"

namespace {

// The clang-format program that every child runs.
const char *g_clang_format = "clang-format";

constexpr char USAGE_TEXT[] =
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

void Usage()
{
	fputs(USAGE_TEXT, stdout);
}

// Arguments that name files to post-process: options and the lone "-" of
// standard input start with '-'.
bool IsFileArg(const char *arg)
{
	return arg[0] != '\0' && arg[0] != '-';
}

// Writes everything to standard output; false when fewer bytes got out. A reader
// that went away makes a short write like any other, not a silent death: the
// child is done by now, so nothing else relies on the signal.
bool Emit(const char *data, size_t len)
{
	signal(SIGPIPE, SIG_IGN);
	while (len > 0) {
		const ssize_t n = write(STDOUT_FILENO, data, len);
		if (n < 0) {
			if (errno == EINTR)
				continue;
			return false;
		}
		data += n;
		len -= static_cast<size_t>(n);
	}
	return true;
}

int PipeMode(char *const child_argv[], const qcf_config_t &config)
{
	qcf_buf_t out = {};
	const int status = RunCapture(child_argv, &out, false);
	if (status != 0) {
		// clang-format's own diagnostics went to our standard error; whatever it
		// printed goes on, and so does its status.
		Emit(out.data, out.len);
		BufFree(&out);
		return status < 0 ? 1 : status;
	}

	int result = 0;
	if (config.collapse_parens) {
		qcf_buf_t collapsed = {};
		if (Transform(out.data, &collapsed, out.len)) {
			BufFree(&out);
			out = collapsed;
		}
		else {
			// Out of memory: the caller still gets clang-format's text, but not a success.
			BufFree(&collapsed);
			result = 1;
		}
	}
	if (!Emit(out.data, out.len))
		result = 1;
	BufFree(&out);
	return result;
}

int InPlaceMode(int argc, char **argv, char *const child_argv[], const qcf_config_t &config)
{
	qcf_buf_t out = {};
	const int status = RunCapture(child_argv, &out, false);
	BufFree(&out);
	if (status != 0)
		return status < 0 ? 1 : status;
	if (!config.collapse_parens)
		return 0;

	int result = 0;
	for (int i = 1; i < argc; i++) {
		if (!IsFileArg(argv[i]))
			continue;
		if (!PostProcessFile(argv[i])) {
			fprintf(stderr, "qorv-clang-format: post-process failed for %s\n", argv[i]);
			result = 1;
		}
	}
	return result;
}

} // namespace

int main(int argc, char **argv)
{
	g_clang_format = ResolveClangFormat();

	bool in_place = false;
	bool help = false;
	bool version = false;
	for (int i = 1; i < argc; i++) {
		const char *arg = argv[i];
		if (!strcmp(arg, "-i"))
			in_place = true;
		else if (!strcmp(arg, "--version") || !strcmp(arg, "-version"))
			version = true;
		else if (!strcmp(arg, "--help") || !strcmp(arg, "-h") || !strcmp(arg, "-help"))
			help = true;
	}

	if (help) {
		Usage();
		return fflush(stdout) == 0 ? 0 : 1;
	}
	if (version) {
		execlp(g_clang_format, g_clang_format, "--version", static_cast<char *>(nullptr));
		fprintf(stderr, "qorv-clang-format: cannot exec %s: %s\n", g_clang_format, strerror(errno));
		return 127;
	}

	// A program named by the variable is trusted as it is; the one found on the
	// search path must be new enough to format the way the project expects.
	const char *env = getenv("QORV_CLANG_FORMAT_BIN");
	if (!env || !env[0]) {
		const int major = ClangFormatVersion(g_clang_format);
		if (major < 0) {
			fprintf(stderr, "qorv-clang-format: cannot probe clang-format version (binary: %s)\n", g_clang_format);
			return 2;
		}
		if (major < QCF_MIN_CLANG_FORMAT_MAJOR) {
			fprintf(stderr, "qorv-clang-format: clang-format %d found, need >= %d\n", major, QCF_MIN_CLANG_FORMAT_MAJOR);
			return 2;
		}
	}

	const qcf_config_t config = LoadConfig();

	std::vector<char *> child_argv = {const_cast<char *>(g_clang_format)};
	for (int i = 1; i < argc; i++)
		child_argv.push_back(argv[i]);
	child_argv.push_back(nullptr);

	return in_place ? InPlaceMode(argc, argv, child_argv.data(), config) : PipeMode(child_argv.data(), config);
}
