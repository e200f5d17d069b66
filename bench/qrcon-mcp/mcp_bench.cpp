// Costs of the MCP server: appending engine output to a full console log, writing
// the whole log as a resource, and one qrcon_exec_sync round trip through the real
// program and a loopback engine with no quiet window, so that what is measured is
// our own overhead.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "tests/qrcon-tui-mcp/mcp_process.h"
#include "tests/qrcon-tui-mcp/qrcon_test_server.h"
#include "utils/qrcon-tui/mcp.h"

namespace {

struct Server {
	net_t net;
	mcp_t mcp;
	Server()
	{
		LogBuf_Init(&mcp.log, MCP_LOG_SIZE);
		MCP_Init(&mcp, &net);
		Net_Init(&net, MCP_OnPrint, MCP_OnMessage, &mcp);
		mcp.out_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
	}
	~Server()
	{
		close(mcp.out_fd);
		MCP_Free(&mcp);
		LogBuf_Free(&mcp.log);
	}
	void Fill(size_t line_len)
	{
		const std::string line(line_len - 1, 'x');
		while (mcp.log.total_evicted == 0)
			MCP_OnPrint(&mcp, line.data(), line.size());
	}
};

// One engine line into a log that is full, so that every append evicts old lines.
void BM_LogAppendWhenFull(benchmark::State &state)
{
	static Server *s = new Server; // 128 KiB of connection buffers: not on the stack
	const size_t len = (size_t)state.range(0);
	s->Fill(len);
	const std::string line(len - 1, 'y');
	for (auto _ : state)
		MCP_OnPrint(&s->mcp, line.data(), line.size());
	state.SetBytesProcessed((int64_t)(state.iterations() * len));
}
BENCHMARK(BM_LogAppendWhenFull)->Arg(80)->Arg(4000);

// resources/read of "qrcon://log" with the log full of text: escaping and UTF-8
// checking of 256 KiB.
void BM_ReadFullLog(benchmark::State &state)
{
	static Server *s = new Server;
	s->Fill(80);
	std::string request = R"({"jsonrpc":"2.0","id":1,"method":"resources/read","params":{"uri":"qrcon://log"}})";
	for (auto _ : state) {
		std::string line = request;
		MCP_HandleLine(&s->mcp, line.data(), line.size(), 0);
	}
	state.SetBytesProcessed((int64_t)(state.iterations() * s->mcp.log.len));
}
BENCHMARK(BM_ReadFullLog);

// Request to reply: the program parses the call, sends the command, the engine
// echoes it, the reply is built and written; quiet_ms 0 ends the wait at once.
void BM_ExecSyncRoundTrip(benchmark::State &state)
{
	QrconTestServer engine;
	McpProcess mcp;
	if (!mcp.Started()) {
		state.SkipWithError("set QORV_BIN_DIR to the folder of qrcon-tui");
		return;
	}
	const std::string connect = R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"qrcon_connect",)"
								R"("arguments":{"port":)" +
		std::to_string(engine.Port()) + "}}}";
	if (mcp.Request(connect).find("connected to") == std::string::npos) {
		state.SkipWithError("could not connect to the loopback engine");
		return;
	}
	const std::string call = R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"qrcon_exec_sync",)"
							 R"("arguments":{"command":"echo round trip","quiet_ms":0}}})";
	for (auto _ : state) {
		const std::string reply = mcp.Request(call);
		if (reply.find("round trip") == std::string::npos) {
			state.SkipWithError("no answer");
			break;
		}
	}
	mcp.CloseStdin();
	mcp.Wait();
}
BENCHMARK(BM_ExecSyncRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
	// The program sits beside the benchmarks' folder when QORV_BIN_DIR is not set.
	if (!getenv("QORV_BIN_DIR")) {
		std::string dir = argv[0];
		const size_t slash = dir.rfind('/');
		dir = (slash == std::string::npos ? std::string(".") : dir.substr(0, slash)) + "/../bin";
		setenv("QORV_BIN_DIR", dir.c_str(), 1);
	}
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
