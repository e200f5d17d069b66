// JSON-RPC lines of the remote console's Model Context Protocol server (`qrcon-tui -M`),
// read from standard input: each input is what arrives in one pass of the server's loop.
// The answers go to a file in memory, emptied after each input. No name resolves here,
// so a connect tool call fails at once instead of reaching the network.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <netdb.h>
#include <sys/mman.h>
#include <unistd.h>

#include "tests/fuzz/fuzz_reach.h"
#include "utils/qrcon-tui/mcp.h"

extern "C" int getaddrinfo(const char *, const char *, const struct addrinfo *, struct addrinfo **) {
  return EAI_NONAME;
}

namespace {

mcp_t &Server() {
  static mcp_t mcp;
  static const bool ready = [] {
    if (!LogBuf_Init(&mcp.log, MCP_LOG_SIZE)) return false;
    MCP_Init(&mcp, &net);
    Net_Init(&net, MCP_OnPrint, MCP_OnMessage, &mcp);
    mcp.out_fd = memfd_create("mcp-answers", 0);
    return mcp.out_fd >= 0;
  }();
  if (!ready) {
    std::fprintf(stderr, "fuzz target setup: no log or answer file for the server\n");
    std::abort();
  }
  return mcp;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  mcp_t &mcp = Server();
  // Each pass a little later, so that waiting calls of earlier inputs run out.
  static int64_t now = 0;
  now += 1500;
  MCP_BeginPass(&mcp);
  MCP_FeedBytes(&mcp, reinterpret_cast<const char *>(data), size, now);
  MCP_FeedBytes(&mcp, "\n", 1, now);
  // Only the line handler answers while the input is fed, and it answers every line but
  // a notification: an answer shows that a line of this input reached it. An input of
  // notifications alone is not counted, as the server shows nothing of reading them.
  if (lseek(mcp.out_fd, 0, SEEK_CUR) > 0) fuzz::Reached();
  Net_Frame(&net, now);
  MCP_TickPending(&mcp, now);
  MCP_FlushPendingNotifications(&mcp);
  if (ftruncate(mcp.out_fd, 0) != 0 || lseek(mcp.out_fd, 0, SEEK_SET) != 0) std::abort();
  return 0;
}
