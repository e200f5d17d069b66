// Each iteration starts one process and waits for it, as a developer's editor
// would: the wrapper (with its version probe or without, with the collapse or
// without) against clang-format alone, formatting the project's own sources.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "utils/qorv-clang-format/transform.h"

extern char **environ;

namespace {

namespace fs = std::filesystem;

const char kClangFormat[] = "/usr/bin/clang-format-19";

const char kStyle[] =
	"BasedOnStyle: LLVM\n"
	"UseTab: ForIndentation\n"
	"IndentWidth: 8\n"
	"TabWidth: 8\n"
	"ColumnLimit: 120\n"
	"SpacesInParens: Custom\n"
	"SpacesInParensOptions:\n"
	"  Other: true\n";

std::string FromEnv(const char *name, const char *fallback)
{
	const char *value = getenv(name);
	return value && value[0] ? value : fallback;
}

// A scratch copy of the sources under utils/ and public/, in two folders: one
// whose style file turns the collapse on, one where it is off. "clang-format" in
// its bin folder is release 19, for the runs that find it on the search path.
struct Workspace {
	std::string root;
	std::vector<std::string> files; // relative to either folder
	std::string wrapper;
	std::string concatenated; // every source, for the collapse pass alone

	Workspace()
	{
		char pattern[] = "/tmp/qcf-bench-XXXXXX";
		if (!mkdtemp(pattern)) {
			perror("mkdtemp");
			exit(1);
		}
		root = pattern;
		wrapper = FromEnv("QORV_BIN_DIR", QCF_BIN_DIR) + "/qorv-clang-format";
		const fs::path top = FromEnv("QORV_SOURCE_DIR", QCF_SOURCE_DIR);
		for (const char *folder : {"utils", "public"}) {
			if (!fs::is_directory(top / folder))
				continue;
			for (const auto &entry : fs::recursive_directory_iterator(top / folder, fs::directory_options::follow_directory_symlink)) {
				const std::string ext = entry.path().extension().string();
				if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
					files.push_back(entry.path().lexically_relative(top).string());
			}
		}
		std::sort(files.begin(), files.end());
		for (const char *mode : {"on", "off"}) {
			const fs::path dir = fs::path(root) / mode;
			for (const std::string &rel : files) {
				fs::create_directories((dir / rel).parent_path());
				fs::copy_file(top / rel, dir / rel);
			}
			std::ofstream(dir / ".clang-format") << "# QorvCollapseParens: " << (std::string(mode) == "on" ? "true" : "false")
							       << "\n" << kStyle;
		}
		fs::create_directories(fs::path(root) / "bin");
		fs::create_symlink(kClangFormat, fs::path(root) / "bin/clang-format");
		for (const std::string &rel : files) {
			std::ifstream in(top / rel, std::ios::binary);
			std::ostringstream text;
			text << in.rdbuf();
			concatenated += text.str();
		}
	}

	~Workspace()
	{
		std::error_code ec;
		fs::remove_all(root, ec);
	}
};

Workspace &Shared()
{
	static Workspace workspace;
	return workspace;
}

// Runs argv in dir with the given extra variables, standard output to
// "/dev/null"; answers the exit status.
int Spawn(const std::vector<std::string> &argv, const std::string &dir, const std::vector<std::string> &env_extra)
{
	std::vector<std::string> env_strings;
	for (char **e = environ; *e; e++) {
		if (strncmp(*e, "PATH=", 5) && strncmp(*e, "QORV_CLANG_FORMAT_BIN=", 22))
			env_strings.push_back(*e);
	}
	env_strings.push_back("PATH=" + Shared().root + "/bin:/usr/bin:/bin");
	for (const std::string &e : env_extra)
		env_strings.push_back(e);
	std::vector<char *> envp;
	for (auto &s : env_strings)
		envp.push_back(&s[0]);
	envp.push_back(nullptr);

	std::vector<std::string> args = argv;
	std::vector<char *> cargv;
	for (auto &s : args)
		cargv.push_back(&s[0]);
	cargv.push_back(nullptr);

	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
	posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
	pid_t pid = 0;
	const int rc = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), envp.data());
	posix_spawn_file_actions_destroy(&actions);
	if (rc != 0)
		return -1;
	int status = 0;
	waitpid(pid, &status, 0);
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

enum Runner { BARE, WRAPPER_NAMED, WRAPPER_PROBED };

void RunFormatter(benchmark::State &state, Runner runner, bool collapse)
{
	Workspace &ws = Shared();
	std::vector<std::string> argv = {runner == BARE ? kClangFormat : ws.wrapper};
	argv.insert(argv.end(), ws.files.begin(), ws.files.end());
	std::vector<std::string> env;
	if (runner == WRAPPER_NAMED)
		env.push_back(std::string("QORV_CLANG_FORMAT_BIN=") + kClangFormat);
	const std::string dir = ws.root + (collapse ? "/on" : "/off");

	for (auto _ : state) {
		if (Spawn(argv, dir, env) != 0) {
			state.SkipWithError("the formatter failed");
			break;
		}
	}
	state.counters["files"] = static_cast<double>(ws.files.size());
}

void BM_ClangFormatBare(benchmark::State &state)
{
	RunFormatter(state, BARE, false);
}
void BM_WrapperNamedNoKey(benchmark::State &state)
{
	RunFormatter(state, WRAPPER_NAMED, false);
}
void BM_WrapperNamedCollapse(benchmark::State &state)
{
	RunFormatter(state, WRAPPER_NAMED, true);
}
void BM_WrapperFromPathCollapse(benchmark::State &state)
{
	RunFormatter(state, WRAPPER_PROBED, true);
}

// The collapse pass alone, over every source at once.
void BM_TransformSources(benchmark::State &state)
{
	const std::string &text = Shared().concatenated;
	qcf_buf_t out = {};
	for (auto _ : state) {
		Transform(text.data(), &out, text.size());
		benchmark::DoNotOptimize(out.data);
	}
	BufFree(&out);
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

BENCHMARK(BM_ClangFormatBare)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_WrapperNamedNoKey)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_WrapperNamedCollapse)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_WrapperFromPathCollapse)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_TransformSources)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
