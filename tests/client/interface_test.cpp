// Module helpers over the dynamic loader.
#include <gtest/gtest.h>

#include <string>

#include "common/interface.h"
#include "tests/support/folders.h"

namespace {

using qorv_test::BinDir;

// Loads the module by a path without the ".so" suffix, then asks its factory for
// "GameClientExports001". The status starts at -1, so a factory that leaves the out parameter
// untouched fails the IFACE_OK check.
TEST(ClientModules, LoadsByAbsoluteNameAndWithTheSuffixAdded) {
  CSysModule *module = Sys_LoadModule((BinDir() + "/client").c_str());
  ASSERT_NE(module, nullptr);
  CreateInterfaceFn factory = Sys_GetFactory(module);
  ASSERT_NE(factory, nullptr);
  int code = -1;
  EXPECT_NE(factory("GameClientExports001", &code), nullptr);
  EXPECT_EQ(code, IFACE_OK);
  // Looking a factory up by name finds only modules that are already loaded, as the "/nowhere"
  // case below shows. That is why this lookup comes before the module is unloaded.
  EXPECT_NE(Sys_GetFactory((BinDir() + "/client.so").c_str()), nullptr) << "already loaded";
  Sys_UnloadModule(module);
}

// Every null, empty, overlong or unloaded name, and a null module, must give null rather than a
// crash.
TEST(ClientModules, RefusesWhatItCannotName) {
  EXPECT_EQ(Sys_LoadModule(nullptr), nullptr);
  EXPECT_EQ(Sys_LoadModule(""), nullptr);
  // A name longer than the path buffer is refused, not cut into another file's name.
  EXPECT_EQ(Sys_LoadModule(("/" + std::string(2000, 'a')).c_str()), nullptr);
  EXPECT_EQ(Sys_GetFactory(static_cast<CSysModule *>(nullptr)), nullptr);
  EXPECT_EQ(Sys_GetFactory(static_cast<const char *>(nullptr)), nullptr);
  EXPECT_EQ(Sys_GetFactory("/nowhere/not-loaded.so"), nullptr);
  EXPECT_EQ(Sys_GetProcAddress(nullptr, "F"), nullptr);
}

// The module's own factory and a direct CreateInterface call must return the same pointer for the
// same registered name.
TEST(ClientModules, OwnFactoryFindsTheRegistrations) {
  CreateInterfaceFn own = Sys_GetFactoryThis();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own("GameClientExports001", nullptr), CreateInterface("GameClientExports001", nullptr));
}

}  // namespace
