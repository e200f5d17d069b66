#include "tests/support/linked_client.h"

namespace qorv_test {

host::BindResult BindLinkedClient(const host::ClientBindSteps &steps) {
  return host::BindClient(
      host::Library::Linked("client", {{"F", reinterpret_cast<void *>(&F)},
                                       {"HUD_GetRenderInterface", reinterpret_cast<void *>(&HUD_GetRenderInterface)},
                                       {"HUD_MobilityInterface", reinterpret_cast<void *>(&HUD_MobilityInterface)}}),
      steps);
}

host::ClientBindSteps UpToHudInit() {
  host::ClientBindSteps steps;
  // The chained assignment turns off three steps and leaves every other step at its default.
  steps.render = steps.studio = steps.vid_init = false;
  return steps;
}

}  // namespace qorv_test
