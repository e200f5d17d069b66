// The remote console's Model Context Protocol server (`qrcon-tui -M`) in one session:
// the JSON-RPC lines it reads on standard input, and what the engine's remote console
// sends it over the connection.
//
// Input: the passes of the server's loop, in order. Its bytes are standard input as they
// are, up to a NUL byte (which no JSON-RPC line holds). A NUL starts the next pass and is
// followed by
//   2 bytes: milliseconds the clock moves on before the pass (big-endian),
//   2 bytes: a length n (big-endian), then n bytes the engine sends,
// which the server reads before the standard input that follows. Bytes missing at the
// input's end read as zero, and a length past it takes what is left. A line feed ends
// the input's last line; then nothing more arrives, and the loop waits as its time-outs
// say until no call is left open.
//
// Every input is a session of its own: the server as the program starts it, then
// connected as qrcon_connect with its defaults leaves it once the engine took the
// connection, over a socket pair whose other end is the engine (which reads and drops
// the commands). No name resolves, so a connect tool call fails at once instead of
// reaching the network. The answers go to a file in memory that holds the last input's.
//
// An input counts once the line handler answered a line of it (every line with an id is
// answered within the input, at once or when its wait ends; a notification alone shows
// nothing of being read) or the connection read bytes the engine sent.
#include "tests/fuzz/targets/qrcon_jsonrpc.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <netdb.h>
#include <string_view>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/fuzz/fuzz_reach.h"
#include "utils/qrcon-tui/mcp.h"

extern "C" int getaddrinfo(const char *, const char *, const struct addrinfo *, struct addrinfo **) {
  return EAI_NONAME;
}

namespace {

mcp_t g_mcp;
int g_engine = -1;  // the engine's end of the connection, open during an input

[[noreturn]] void SetupFailed(const char *what) {
  std::fprintf(stderr, "fuzz target setup: %s\n", what);
  std::abort();
}

int AnswerFile() {
  static const int fd = memfd_create("mcp-answers", 0);
  if (fd < 0) SetupFailed("no answer file for the server");
  return fd;
}

// The server as the program starts it, connected as a qrcon_connect without arguments
// leaves it once the connection is up and before the engine sent a frame.
void StartSession(int64_t now) {
  MCP_Free(&g_mcp);
  if (!g_mcp.log.data && !LogBuf_Init(&g_mcp.log, MCP_LOG_SIZE)) SetupFailed("no log for the server");
  // The log as LogBuf_Init leaves it, in the memory it has: a new one each input would
  // cost the sanitizer a map, an unmap and a release of its shadow, nine tenths of an input.
  log_buf_t empty{};
  empty.data = g_mcp.log.data;
  empty.cap = g_mcp.log.cap;
  g_mcp.log = empty;
  MCP_Init(&g_mcp, &net);
  Net_Init(&net, MCP_OnPrint, MCP_OnMessage, &g_mcp);
  g_mcp.out_fd = AnswerFile();
  if (ftruncate(g_mcp.out_fd, 0) != 0 || lseek(g_mcp.out_fd, 0, SEEK_SET) != 0) SetupFailed("answer file not emptied");

  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) SetupFailed("no socket pair");
  std::snprintf(net.host, sizeof(net.host), "127.0.0.1");
  net.port = 27000;
  std::snprintf(net.addr, sizeof(net.addr), "127.0.0.1:27000");
  net.connect_timeout_ms = 3000;
  net.sock = ends[0];
  net.state = NET_CONNECTED;
  net.deadline = now + NET_ACCEPT_WAIT_MS;
  g_engine = ends[1];
}

void EndSession() {
  Net_Disconnect(&net);
  close(g_engine);
  g_engine = -1;
}

// One pass of the server's loop, in its order; true when the connection read peer bytes.
bool Pass(int64_t now, std::string_view peer, std::string_view input, bool last) {
  MCP_BeginPass(&g_mcp);
  if (Net_WantsWrite(&net)) Net_OnWritable(&net, now);
  bool read = false;
  if (!peer.empty() && Net_IsUp(&net) && send(g_engine, peer.data(), peer.size(), MSG_NOSIGNAL) > 0) {
    read = true;
    Net_OnReadable(&net);
  }
  MCP_FeedBytes(&g_mcp, input.data(), input.size(), now);
  if (last) MCP_FeedBytes(&g_mcp, "\n", 1, now);
  Net_Frame(&net, now);
  MCP_TickPending(&g_mcp, now);
  MCP_FlushPendingNotifications(&g_mcp);
  static char commands[NET_BUFFER_SIZE];
  while (recv(g_engine, commands, sizeof(commands), 0) > 0) {
  }
  return read;
}

// A big-endian 16-bit number of the input; bytes past its end read as zero.
unsigned Take16(std::string_view &rest) {
  unsigned value = 0;
  for (int i = 0; i < 2; ++i) {
    value = value << 8 | (rest.empty() ? 0u : static_cast<unsigned char>(rest[0]));
    if (!rest.empty()) rest.remove_prefix(1);
  }
  return value;
}

}  // namespace

std::string FuzzAnswers_qrcon_jsonrpc() {
  const int fd = AnswerFile();
  struct stat file;
  if (fstat(fd, &file) != 0) return {};
  std::string answers(static_cast<size_t>(file.st_size), '\0');
  const ssize_t got = pread(fd, answers.data(), answers.size(), 0);
  answers.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return answers;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  int64_t now = 0;
  StartSession(now);
  std::string_view rest(reinterpret_cast<const char *>(data), size), peer;
  bool read = false;
  for (;;) {
    const size_t nul = rest.find('\0');
    read |= Pass(now, peer, rest.substr(0, nul), nul == std::string_view::npos);
    if (nul == std::string_view::npos) break;
    rest.remove_prefix(nul + 1);
    now += Take16(rest);
    const size_t n = Take16(rest);
    peer = rest.substr(0, n);
    rest.remove_prefix(peer.size());
  }
  // Nothing more arrives: the loop sleeps until the next deadline of an open call.
  while (g_mcp.pending_active || g_mcp.pending_connect_active) {
    int wait = MCP_PendingPollTimeout(&g_mcp, now, MCP_LOOP_WAIT_MS);
    const int net_wait = Net_Timeout(&net, now);
    if (net_wait >= 0 && net_wait < wait) wait = net_wait;
    now += wait;
    Pass(now, {}, {}, false);
  }
  if (read || lseek(g_mcp.out_fd, 0, SEEK_CUR) > 0) fuzz::Reached();
  EndSession();
  return 0;
}
