// What client.so shows the engine of input: the client table's entry points and the
// stick, look and camera-reset functions by their plain names, and nothing more.
#include <dlfcn.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/support/folders.h"

namespace {

// Each test opens client.so from the binary folder with RTLD_NOW, so every reference must resolve
// at load time, and with RTLD_LOCAL, so the library's symbols stay out of the global namespace. If
// loading fails, the test stops and shows the dlerror text.
class ClientLibraryExports : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = qorv_test::BinDir() + "/client.so";
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
  }
  void TearDown() override {
    if (handle_) dlclose(handle_);
  }
  // A non-null dlsym result means the name is visible in the library's dynamic symbol table.
  bool Exported(const char *name) const { return dlsym(handle_, name) != nullptr; }

  void *handle_ = nullptr;
};

TEST_F(ClientLibraryExports, InputEntryPointsOfTheClientTableAreExported) {
  for (const char *name :
       {"IN_ActivateMouse", "IN_DeactivateMouse", "IN_MouseEvent", "IN_ClearStates", "IN_Accumulate", "CL_CreateMove",
        "CL_IsThirdPerson", "CL_CameraOffset", "KB_Find", "CAM_Think", "HUD_Key_Event"})
    EXPECT_TRUE(Exported(name)) << name;
}

TEST_F(ClientLibraryExports, InternalInputFunctionsStayInside) {
  // The mangled CL_KeyState name is included, so the function is checked under its C++ name as
  // well as its plain name.
  for (const char *name : {"CL_KeyState", "KB_ConvertString", "KB_Add", "IN_Move", "InitInput", "MoveToward",
                           "AngleMatrix", "anglemod", "in_forward", "cam_ofs", "_Z11CL_KeyStateP9kbutton_s"})
    EXPECT_FALSE(Exported(name)) << name;
}

TEST_F(ClientLibraryExports, StickLookAndCameraResetAreExportedByPlainName) {
  for (const char *name : {"IN_ClientMoveEvent", "IN_ClientLookEvent", "CAM_ClearStates"})
    EXPECT_TRUE(Exported(name)) << name;
}

}  // namespace
