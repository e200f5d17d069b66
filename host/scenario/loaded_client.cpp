/*
 * Gives verbs the current client library, and throws BadInput before "load client" has bound one.
 */
#include "host/scenario/loaded_client.h"

#include "host/scenario/verbs.h"

namespace host::scenario {

ClientLibrary &LoadedClient() {
  ClientLibrary *client = CurrentClient();
  if (client == nullptr) throw BadInput{"the client library is not loaded; \"load client\" first"};
  return *client;
}

}  // namespace host::scenario
