// Console throughput ("PRNT" frames through a socket pair into the scrollback,
// against memcpy of the same bytes) and one full redraw of a large scrollback
// under a filter that matches nothing, against the same redraw with no filter.
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "utils/qrcon-tui/ui.h"

namespace {

// Console lines of typical length, one per "PRNT" frame, about 256 KiB in all.
std::string MakeFrames()
{
	std::string all;
	for (int i = 0; all.size() < 256 * 1024; i++) {
		const std::string text = "Note: player " + std::to_string(i) +
			" connected from 192.168.0.17:27005, frags 12, deaths 3, ping 48 ms\n";
		const size_t length = 40 + text.size();
		std::string frame = "PRNT";
		frame += std::string("\0\0\0\xd4", 4);
		frame.push_back((char)(length >> 8));
		frame.push_back((char)length);
		frame += std::string(2, '\0') + std::string(28, '\0') + text;
		all += frame;
	}
	return all;
}

const std::string &Frames()
{
	static const std::string frames = MakeFrames();
	return frames;
}

void BM_ConsoleThroughput(benchmark::State &state)
{
	static char target[] = "bench:27000";
	ui_config_t config = {target, 20000, true};
	static net_t n;
	static ui_t u;
	Net_Init(&n, OnPrint, OnMessage, &u);
	if (!UI_Init(&u, &n, &config)) {
		state.SkipWithError("out of memory");
		return;
	}
	UI_SetSize(&u, 80, 24);
	int sv[2];
	if (socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0) {
		state.SkipWithError("socketpair");
		return;
	}
	fcntl(sv[0], F_SETFL, O_NONBLOCK);
	fcntl(sv[1], F_SETFL, O_NONBLOCK);
	n.sock = sv[0];
	n.state = NET_ONLINE;

	const std::string &frames = Frames();
	for (auto _ : state) {
		size_t sent = 0;
		while (sent < frames.size() || n.rx_len > 0) {
			if (sent < frames.size()) {
				const ssize_t w = write(sv[1], frames.data() + sent, frames.size() - sent);
				if (w > 0)
					sent += (size_t)w;
			}
			Net_OnReadable(&n);
			if (n.state != NET_ONLINE) {
				state.SkipWithError("link dropped");
				return;
			}
			if (sent == frames.size() && n.rx_len > 0 && n.rx_len < 12)
				break;
		}
	}
	state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)frames.size());
	close(sv[1]);
	Net_Disconnect(&n);
	UI_Shutdown(&u);
}
BENCHMARK(BM_ConsoleThroughput)->Unit(benchmark::kMillisecond);

void BM_MemcpySameBytes(benchmark::State &state)
{
	const std::string &frames = Frames();
	std::vector<char> dst(frames.size());
	for (auto _ : state) {
		memcpy(dst.data(), frames.data(), frames.size());
		benchmark::DoNotOptimize(dst.data());
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)frames.size());
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);

// One full redraw of a million-line scrollback under the given filter text.
void RedrawMillionLines(benchmark::State &state, const char *filter)
{
	static char target[] = "bench:27000";
	ui_config_t config = {target, 1000000, true};
	static net_t n;
	static ui_t u;
	Net_Init(&n, nullptr, nullptr, nullptr);
	if (!UI_Init(&u, &n, &config)) {
		state.SkipWithError("out of memory");
		return;
	}
	UI_SetSize(&u, 80, 24);
	for (int i = 0; i < 1000000; i++) {
		char line[128];
		const int len = snprintf(line, sizeof(line), "Note: line %d of the console, map de_dust2, 12 players", i);
		UI_AddLine(&u, SB_LINE_SERVER, line, (size_t)len);
	}
	Edit_Set(&u.filter, filter, strlen(filter));
	for (auto _ : state) {
		u.full_redraw = true;
		UI_BuildFrame(&u);
		benchmark::DoNotOptimize(u.frame.data);
	}
	UI_Shutdown(&u);
}

void BM_RedrawMillionLinesFilterMatchesNothing(benchmark::State &state)
{
	RedrawMillionLines(state, "no line has this");
}
BENCHMARK(BM_RedrawMillionLinesFilterMatchesNothing)->Unit(benchmark::kMillisecond);

// The floor of the redraw above: the same frame with no filter.
void BM_RedrawMillionLinesEmptyFilter(benchmark::State &state)
{
	RedrawMillionLines(state, "");
}
BENCHMARK(BM_RedrawMillionLinesEmptyFilter)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
