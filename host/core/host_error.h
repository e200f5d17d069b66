// Host_Error as the libraries may rely on it: the message is recorded and the call
// returns, so the caller carries on with its fallback the way it would in the engine
// when the error is caught further up.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

namespace host {

class Console;

class ErrorRecorder {
 public:
  // Records the formatted message and echoes it to the console as "Host_Error: ...".
  void VRecord(Console &console, const char *format, va_list args);
  void Record(Console &console, std::string message);

  const std::vector<std::string> &Messages() const { return messages_; }
  void Clear() { messages_.clear(); }

 private:
  std::vector<std::string> messages_;
};

}  // namespace host
