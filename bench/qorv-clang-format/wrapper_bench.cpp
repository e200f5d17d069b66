// Each iteration starts one process and waits for it, as a developer's editor
// would: the wrapper (with its version probe or without, with the collapse or
// without) against clang-format alone, formatting the project's own sources.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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
												 << "\n"
												 << kStyle;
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

struct Usage {
	double wall_seconds;
	double cpu_seconds; // the process and the children it waited for
};

// Runs argv in dir with the given extra variables, standard input from
// input_path (when given) and standard output to "/dev/null"; answers the exit
// status and what the run took.
int Spawn(const std::vector<std::string> &argv, const std::string &dir, const std::vector<std::string> &env_extra,
	const std::string &input_path, Usage *usage)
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
	posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input_path.empty() ? "/dev/null" : input_path.c_str(), O_RDONLY, 0);
	posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
	posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());

	const auto start = std::chrono::steady_clock::now();
	pid_t pid = 0;
	const int rc = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), envp.data());
	posix_spawn_file_actions_destroy(&actions);
	if (rc != 0)
		return -1;
	int status = 0;
	struct rusage ru = {};
	wait4(pid, &status, 0, &ru);
	usage->wall_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	usage->cpu_seconds += ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

enum Variant { NAMED_NO_KEY,
	NAMED_COLLAPSE,
	FROM_PATH_COLLAPSE };
enum Input { ALL_FILES_AS_ARGUMENTS,
	ONE_FILE_THROUGH_THE_PIPE };

// Each iteration runs clang-format bare, then the wrapper, on the same input in
// the same folder. Taking them in turns keeps the rest of the machine's load out
// of the difference, which is the wrapper's overhead.
void BM_WrapperAgainstBare(benchmark::State &state)
{
	Workspace &ws = Shared();
	const auto variant = static_cast<Variant>(state.range(0));
	const auto input = static_cast<Input>(state.range(1));

	std::vector<std::string> files;
	std::string input_path;
	if (input == ALL_FILES_AS_ARGUMENTS) {
		files = ws.files;
	}
	else {
		// The largest source, as an editor hands over the buffer it shows.
		const std::string dir = ws.root + "/off/";
		std::string largest = ws.files.front();
		for (const std::string &rel : ws.files) {
			if (fs::file_size(dir + rel) > fs::file_size(dir + largest))
				largest = rel;
		}
		files = {"--assume-filename=" + largest};
		input_path = dir + largest;
	}

	std::vector<std::string> bare = {kClangFormat};
	bare.insert(bare.end(), files.begin(), files.end());
	std::vector<std::string> wrapper = {ws.wrapper};
	wrapper.insert(wrapper.end(), files.begin(), files.end());
	std::vector<std::string> env;
	if (variant != FROM_PATH_COLLAPSE)
		env.push_back(std::string("QORV_CLANG_FORMAT_BIN=") + kClangFormat);
	const std::string dir = ws.root + (variant == NAMED_NO_KEY ? "/off" : "/on");

	Usage bare_usage = {};
	Usage wrapper_usage = {};
	for (auto _ : state) {
		if (Spawn(bare, dir, {}, input_path, &bare_usage) != 0 || Spawn(wrapper, dir, env, input_path, &wrapper_usage) != 0) {
			state.SkipWithError("a formatter run failed");
			break;
		}
	}

	using benchmark::Counter;
	const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
	state.counters["bare_ms"] = bare_usage.wall_seconds * 1000 / n;
	state.counters["wrapper_ms"] = wrapper_usage.wall_seconds * 1000 / n;
	state.counters["overhead_ms"] = (wrapper_usage.wall_seconds - bare_usage.wall_seconds) * 1000 / n;
	state.counters["bare_cpu_ms"] = bare_usage.cpu_seconds * 1000 / n;
	state.counters["overhead_cpu_ms"] = (wrapper_usage.cpu_seconds - bare_usage.cpu_seconds) * 1000 / n;
	state.SetLabel(std::string(variant == NAMED_NO_KEY ? "named, no key" : variant == NAMED_COLLAPSE ? "named, collapse"
																									 : "from PATH with probe, collapse") +
		(input == ALL_FILES_AS_ARGUMENTS ? ", " + std::to_string(ws.files.size()) + " files as arguments" : ", one file through the pipe"));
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

BENCHMARK(BM_TransformSources)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
	// Whole processes vary from run to run: a figure takes at least 5 s of them, unless the
	// command line asks for another minimum (the tests' short pass).
	bool minimum_given = false;
	for (int i = 1; i < argc; ++i)
		minimum_given = minimum_given || std::string(argv[i]).rfind("--benchmark_min_time", 0) == 0;
	benchmark::internal::Benchmark *pairs = benchmark::RegisterBenchmark("BM_WrapperAgainstBare", BM_WrapperAgainstBare);
	pairs->ArgsProduct({{NAMED_NO_KEY, NAMED_COLLAPSE, FROM_PATH_COLLAPSE}, {ALL_FILES_AS_ARGUMENTS, ONE_FILE_THROUGH_THE_PIPE}})
		->Unit(benchmark::kMillisecond)
		->UseRealTime();
	if (!minimum_given)
		pairs->MinTime(5.0);
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
