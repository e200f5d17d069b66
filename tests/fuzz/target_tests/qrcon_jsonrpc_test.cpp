// The qrcon_jsonrpc target runs the server connected to an engine that answers from the
// input, ends the calls that wait within the input, and starts every input as a new
// session.
#include <gtest/gtest.h>

#include <string>

#include "tests/fuzz/fuzz_inputs.h"
#include "tests/fuzz/targets/qrcon_jsonrpc.h"
#include "utils/qrcon-tui/qrcon_protocol.h"

namespace {

// A request line with an id.
std::string QrconJsonrpcRequest(int id, const std::string &method, const std::string &params) {
  return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":")" + method + R"(","params":)" + params +
         "}\n";
}

// Builds a "tools/call" request whose params carry the tool's name and pass its arguments object
// through unchanged.
std::string QrconJsonrpcTool(int id, const std::string &tool, const std::string &arguments) {
  return QrconJsonrpcRequest(id, "tools/call", R"({"name":")" + tool + R"(","arguments":)" + arguments + "}");
}

// The next pass of the input: the clock moves on `ms`, then the engine sends `peer`.
std::string QrconJsonrpcPass(unsigned ms, const std::string &peer = {}) {
  // A pass is a zero byte, then ms and the peer's size, each as two bytes with the high byte
  // first, then the peer bytes. For example, 10 ms with a 5-byte peer gives 00 00 0A 00 05 and
  // then those five bytes. Only the low 16 bits of each value are written.
  std::string record(1, '\0');
  for (const unsigned value : {ms, static_cast<unsigned>(peer.size())}) {
    record += static_cast<char>(value >> 8);
    record += static_cast<char>(value & 0xFF);
  }
  return record + peer;
}

// A "PRNT" frame of the engine's console text.
std::string QrconJsonrpcPrint(const std::string &text) {
  // The frame starts as QRCON_PRNT_TEXT zero bytes, and the header is written over their front.
  // The length counts that area, the text and its closing NUL, so "fov\n" gives QRCON_PRNT_TEXT +
  // 5.
  std::string frame(QRCON_PRNT_TEXT, '\0');
  qrcon_header_t header = {{'P', 'R', 'N', 'T'}, QRCON_VERSION, 0, 0};
  header.length = static_cast<uint16_t>(QRCON_PRNT_TEXT + text.size() + 1);
  QRcon_WriteHeader(reinterpret_cast<unsigned char *>(frame.data()), &header);
  return frame + text + std::string(1, '\0');
}

// Feeds one whole input and returns everything the server answered to it, so each expectation
// compares the complete output.
std::string QrconJsonrpcAnswersTo(const std::string &input) {
  fuzz::Feed(FuzzInput_qrcon_jsonrpc, input);
  return FuzzAnswers_qrcon_jsonrpc();
}

// The caller passes text that is already JSON-escaped, while bytes counts the raw console text.
// "hostname: fuzz\n" is 15 bytes and "fov\n" is 4 bytes, as the cases pass.
std::string QrconJsonrpcSyncAnswer(int id, const std::string &text, size_t bytes, bool timed_out) {
  return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"result":{"content":[{"type":"text","text":")" + text +
         R"("}],"_meta":{"bytes":)" + std::to_string(bytes) + R"(,"timed_out":)" + (timed_out ? "true" : "false") +
         R"(,"truncated":false}}})" + "\n";
}

std::string QrconJsonrpcLogAnswer(int id, const std::string &text) {
  return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) +
         R"(,"result":{"contents":[{"uri":"qrcon://log","mimeType":"text/plain","text":")" + text + R"("}]}})" + "\n";
}

// The name is printed when a case fails, and answers must match the target's whole output exactly.
struct QrconJsonrpcCase {
  const char *name;
  std::string input;
  std::string answers;
};

}  // namespace

TEST(FuzzQrconJsonrpcTarget, TheEnginesReplyInTheInputAnswersTheCall) {
  const std::string reply = QrconJsonrpcPrint("hostname: fuzz\n");
  // "status" is 6 bytes, which the exec answer reports as queued. In the wait case, a 900 ms pass
  // is longer than quiet_ms 200, so the reply is followed by enough quiet to end the call with
  // timed_out false.
  const QrconJsonrpcCase cases[] = {
      {"exec, then the log read",
       QrconJsonrpcTool(1, "qrcon_exec", R"({"command":"status"})") + QrconJsonrpcPass(10, reply) +
           QrconJsonrpcRequest(2, "resources/read", R"({"uri":"qrcon://log"})"),
       std::string(R"({"jsonrpc":"2.0","id":1,"result":{"content":[{"type":"text","text":)"
                   R"("queued 6 bytes; watch resource qrcon://log for output"}]}})") +
           "\n" + QrconJsonrpcLogAnswer(2, R"(hostname: fuzz\n)")},
      {"exec_sync, quiet after the reply",
       QrconJsonrpcTool(1, "qrcon_exec_sync", R"({"command":"status"})") + QrconJsonrpcPass(100, reply),
       QrconJsonrpcSyncAnswer(1, R"(hostname: fuzz\n)", 15, false)},
      {"apropos, quiet after the reply",
       QrconJsonrpcTool(1, "qrcon_apropos", R"({"pattern":"fov"})") + QrconJsonrpcPass(40, QrconJsonrpcPrint("fov\n")),
       QrconJsonrpcSyncAnswer(1, R"(fov\n)", 4, false)},
      {"wait, quiet after the reply",
       QrconJsonrpcTool(1, "qrcon_wait", R"({"quiet_ms":200})") + QrconJsonrpcPass(900, reply),
       QrconJsonrpcSyncAnswer(1, R"(hostname: fuzz\n)", 15, false)},
  };
  for (const QrconJsonrpcCase &c : cases) EXPECT_EQ(QrconJsonrpcAnswersTo(c.input), c.answers) << c.name;
}

TEST(FuzzQrconJsonrpcTarget, WaitingCallWithoutReplyTimesOutWithinTheInput) {
  // The exec_sync and wait inputs hold no pass at all, and apropos gets 1999 ms with no reply.
  // Each still gets a timed_out answer with empty text, so the wait ends within the input itself.
  const QrconJsonrpcCase cases[] = {
      {"exec_sync", QrconJsonrpcTool(4, "qrcon_exec_sync", R"({"command":"status","wait_ms":700})"),
       QrconJsonrpcSyncAnswer(4, "", 0, true)},
      {"apropos", QrconJsonrpcTool(5, "qrcon_apropos", R"({"pattern":"fov"})") + QrconJsonrpcPass(1999),
       QrconJsonrpcSyncAnswer(5, "", 0, true)},
      {"wait", QrconJsonrpcTool(6, "qrcon_wait", "{}"), QrconJsonrpcSyncAnswer(6, "", 0, true)},
  };
  for (const QrconJsonrpcCase &c : cases) EXPECT_EQ(QrconJsonrpcAnswersTo(c.input), c.answers) << c.name;
}

TEST(FuzzQrconJsonrpcTarget, EveryInputStartsAsANewSession) {
  const std::string subscribe = QrconJsonrpcRequest(1, "resources/subscribe", R"({"uri":"qrcon://log"})");
  const std::string read_log = QrconJsonrpcRequest(2, "resources/read", R"({"uri":"qrcon://log"})");
  // In each case, before is fed first and its answers are dropped. Then next must answer as though
  // before never ran.
  const struct {
    const char *name;
    std::string before;
    QrconJsonrpcCase next;
  } cases[] = {
      {"log subscription",
       subscribe + QrconJsonrpcPass(10, QrconJsonrpcPrint("first\n")),
       // Only what the engine prints after this session subscribed is notified.
       {"",
        QrconJsonrpcPass(10, QrconJsonrpcPrint("second\n")) + QrconJsonrpcPass(10) + subscribe +
            QrconJsonrpcPass(10, QrconJsonrpcPrint("third\n")),
        std::string(R"({"jsonrpc":"2.0","id":1,"result":{}})") + "\n" +
            R"({"jsonrpc":"2.0","method":"notifications/resources/updated","params":{"uri":"qrcon://log"}})" + "\n"}},
      {"log buffer",
       QrconJsonrpcPass(10, QrconJsonrpcPrint("first\n")),
       {"", QrconJsonrpcPass(10, QrconJsonrpcPrint("second\n")) + read_log, QrconJsonrpcLogAnswer(2, R"(second\n)")}},
      {"connection",
       QrconJsonrpcTool(1, "qrcon_disconnect", "{}"),
       {"",
        QrconJsonrpcTool(3, "qrcon_exec_sync", R"({"command":"status"})") +
            QrconJsonrpcPass(10, QrconJsonrpcPrint("up\n")),
        QrconJsonrpcSyncAnswer(3, R"(up\n)", 3, false)}},
      {"waiting call",
       QrconJsonrpcTool(1, "qrcon_wait", R"({"wait_ms":30000})"),
       {"", QrconJsonrpcTool(2, "qrcon_wait", R"({"wait_ms":100})"), QrconJsonrpcSyncAnswer(2, "", 0, true)}},
  };
  // The answers to before are never read. Only the state it could leave behind matters here.
  for (const auto &c : cases) {
    fuzz::Feed(FuzzInput_qrcon_jsonrpc, c.before);
    EXPECT_EQ(QrconJsonrpcAnswersTo(c.next.input), c.next.answers) << c.name;
  }
}
