// Where the tests find the tree and the built programs and libraries: $QORV_SOURCE_DIR and
// $QORV_BIN_DIR when set (the test presets set both), else the folders the build was
// configured with. Files read and written whole.
#pragma once

#include <string>

namespace qorv_test {

// The repository's top folder.
std::string SourceDir();
// The folder of the deliverables and programs (client.so, qorv-host, ...).
std::string BinDir();

// The whole file; empty when it cannot be read.
std::string ReadFile(const std::string &path);
// Creates or replaces the file with the text and gives it the mode; false when it cannot.
bool WriteFile(const std::string &path, const std::string &text, int mode = 0644);

}  // namespace qorv_test
