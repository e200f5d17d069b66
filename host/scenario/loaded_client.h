// The client library a verb works on. Verbs that reach into the client go after
// "load client"; before it they all refuse the line with the same words.
#pragma once

#include "host/client/client.h"

namespace host::scenario {

// The bound client library; BadInput when none is loaded yet.
ClientLibrary &LoadedClient();

}  // namespace host::scenario
