// "scripts/voicemodel.txt": the height of the speaking icon over a head, read at every
// video init.
#include <cstdint>
#include <string>

#include "host/client/client.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::BindClient();
  fuzz::PutInput("scripts/voicemodel.txt", fuzz::Bytes(data, size));
  const size_t open = fuzz::OpenFiles();
  host::CurrentClient()->funcs.pHudVidInitFunc();
  fuzz::ExpectFilesGivenBack(open);
  fuzz::ReachedIfRead("scripts/voicemodel.txt");
  host::ClientFrame();
  fuzz::ForgetRecords();
  return 0;
}
