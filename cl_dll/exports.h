// The client library's exports, declared from the list in export_list.h. Declaring
// them here with default visibility, and the version script made from the same list,
// is what makes them, and only them, visible.
#pragma once

#include "cl_dll/export_list.h"
#include "engine/basetypes.h"
#include "engine/cdll_int.h"
#include "engine/client_records.h"
#include "engine/interface.h"
#include "engine/mobility_api.h"
#include "engine/render_api.h"
#include "engine/studio_api.h"

#define CLIENT_EXPORT extern "C" __attribute__((visibility("default")))

#define CLIENT_DECLARE_EXPORT(type, name, parameters) CLIENT_EXPORT type name parameters;
CLIENT_EXPORT_LIST(CLIENT_DECLARE_EXPORT)
#undef CLIENT_DECLARE_EXPORT
