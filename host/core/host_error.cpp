/*
 * Echoes each message after "Host_Error: ", adding a newline when it lacks one, and stores it with
 * all trailing newlines cut, so "bad map\n\n" is kept as "bad map".
 */
#include "host/core/host_error.h"

#include "host/core/console.h"

namespace host {

void ErrorRecorder::VRecord(Console &console, const char *format, va_list args) {
  Record(console, VFormat(format, args));
}

void ErrorRecorder::Record(Console &console, std::string message) {
  console.Print("Host_Error: ");
  console.Print(message);
  if (message.empty() || message.back() != '\n') console.Print("\n");
  while (!message.empty() && message.back() == '\n') message.pop_back();
  messages_.push_back(std::move(message));
}

}  // namespace host
