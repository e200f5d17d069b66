// QRCON frames from the engine's remote console, read from the connection the way the
// terminal client reads them and shown in its scrollback; then a screen is built.
//
// Input: a byte that sets how many bytes arrive at a time (1 to 256), then the stream.
#include <cstdint>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/fuzz/fuzz_reach.h"
#include "utils/qrcon-tui/net.h"
#include "utils/qrcon-tui/ui.h"

namespace {

ui_t &Screen() {
  static ui_t ui;
  static const bool ready = [] {
    static char target[] = "127.0.0.1:27015";
    ui_config_t config = {target, 200, true};
    Net_Init(&net, OnPrint, OnMessage, &ui);
    if (!UI_Init(&ui, &net, &config)) return false;
    UI_SetSize(&ui, 80, 24);
    return true;
  }();
  (void)ready;
  return ui;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ui_t &ui = Screen();
  if (size < 1) return 0;
  const size_t piece = static_cast<size_t>(data[0]) + 1;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return 0;
  fcntl(ends[0], F_SETFL, O_NONBLOCK);
  net.sock = ends[0];
  net.state = NET_CONNECTED;
  net.rx_len = 0;
  for (size_t at = 1; at < size && Net_IsUp(&net); at += piece) {
    const size_t n = size - at < piece ? size - at : piece;
    if (write(ends[1], data + at, n) != static_cast<ssize_t>(n)) break;
    fuzz::Reached();
    Net_OnReadable(&net);
  }
  ui.full_redraw = true;
  UI_BuildFrame(&ui);
  if (net.sock >= 0) Net_Disconnect(&net);
  close(ends[1]);
  return 0;
}
