// What the fuzz targets share: the stand-in engine set up once per process on a game
// folder of its own, the libraries bound to it by the engine's own binding, and the
// engine's records forgotten between inputs so that a long run keeps its memory flat.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/fuzz_reach.h"

namespace fuzz {

inline std::string_view Bytes(const uint8_t *data, size_t size) { return {reinterpret_cast<const char *>(data), size}; }

// Stops the process with the reason: the target cannot test anything.
[[noreturn]] void Fail(const std::string &why);

// The source tree, for files a target reads beside its seeds.
std::string SourceDir();

// A fresh, empty game folder for the stand-in engine, made once per process.
const std::string &GameFolder();

// What the engine keeps of the calls the client makes: every call by name (kRecorded),
// as a target that reads the call log needs, or only their number (kCounted), where
// nothing reads it: recording formats every draw the client sends as text, most of a
// started HUD's frame.
enum class Calls { kCounted, kRecorded };

// The client library linked into the target, bound with every step of the engine's
// binding (HUD_Init and HUD_VidInit included) over the game's sprites, once per process;
// stops the process when the HUD's video init did not start every element.
void BindClient(Calls calls = Calls::kCounted);

// Drops the sprites loaded since BindClient, as a level change drops the level's own:
// the game's sprites, loaded by the binding's video init, keep their handles, and a
// sprite an input named no longer changes the handles or the cost of the next input.
void ForgetSpritesSinceBinding();

// The menu library linked into the target, bound by the engine's binding, once.
void BindMenu();

// The engine's records of calls, console lines, draws, commands and sounds, emptied;
// stops the process when the library misused an engine call since the last time.
void ForgetRecords();

// Stops the process when a file the engine loaded for a library since `open_before`
// (the engine's count of loaded files then) was not given back: a reader leaks it.
void ExpectFilesGivenBack(size_t open_before);
size_t OpenFiles();

// The input as the game file `name`, put in place for a reader the engine hands it to.
void PutInput(const std::string &name, std::string_view bytes);
// Reached() when the engine handed out `name` since PutInput: a reader that kept an
// earlier file, or never got as far as asking for it, leaves the input uncounted.
void ReachedIfRead(const std::string &name);

// Runs scenario lines in this process (beside a copy of the standard test world, as
// "standard.world"); aborts when they do not pass, since the target then tests nothing.
void RunLines(const std::vector<std::string> &lines);

}  // namespace fuzz
