// "autobuy.txt" and "rebuy.txt": a purchase list replayed to the server as one command
// when the player runs "autobuy" or "rebuy".
//
// Input: a selector byte (even: autobuy, odd: rebuy), then the file.
#include <cstdint>
#include <string>

#include "host/core/engine.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::BindClient();
  if (size < 1) return 0;
  const bool autobuy = (data[0] & 1) == 0;
  const std::string name = autobuy ? "autobuy.txt" : "rebuy.txt";
  fuzz::PutInput(name, fuzz::Bytes(data + 1, size - 1));
  const size_t open = fuzz::OpenFiles();
  host::Engine().commands.Execute(autobuy ? "autobuy\n" : "rebuy\n");
  fuzz::ExpectFilesGivenBack(open);
  fuzz::ReachedIfRead(name);
  fuzz::ForgetRecords();
  return 0;
}
