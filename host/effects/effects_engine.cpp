#include "host/effects/effects_engine.h"

#include <cstdarg>
#include <cstring>

#include "engine/efx_api.h"
#include "engine/triangleapi.h"
#include "host/client/client_engine.h"
#include "host/client/client_slots.h"
#include "host/core/console.h"
#include "host/core/engine.h"
#include "host/events/event_engine.h"

namespace host {

namespace {

EffectsEngineState &St() { return EffectsEngine(); }

// Effects go to the event engine's list, not to this state, so they sit in order beside the other
// event records.
void Effect(std::string line) { EventEngine().effects.push_back(std::move(line)); }

// A null corner answers 0, whatever the configured answer is.
int BoxInPVS(float *mins, float *maxs) { return mins && maxs ? St().box_in_pvs : 0; }

void LightAtPoint(float *pos, float *value) {
  // pos is ignored, so every point gets the same three configured components.
  if (value) std::memcpy(value, St().light, sizeof(St().light));
}

// Serves the variadic Con_NPrintf through a va_list, and a null format prints as empty text.
void NotifyPrint(int line, const char *format, va_list args) {
  const std::string text = VFormat(format != nullptr ? format : "", args);
  St().notify.push_back(Format("%d %s", line, text.c_str()));
}

void MuzzleFlash(float *pos, int type) { Effect(Format("R_MuzzleFlash %s %d", FormatVector(pos).c_str(), type)); }
void SparkEffect(float *pos, int count, int vmin, int vmax) {
  Effect(Format("R_SparkEffect %s %d %d %d", FormatVector(pos).c_str(), count, vmin, vmax));
}
void RocketTrail(float *start, float *end, int type) {
  // A trail missing either end is dropped without a record.
  if (start && end)
    Effect(Format("R_RocketTrail %s %s %d", FormatVector(start).c_str(), FormatVector(end).c_str(), type));
}

}  // namespace

EffectsEngineState &EffectsEngine() {
  static EffectsEngineState state;
  return state;
}

void InstallEffectsSlots(cl_enginefunc_t *table) {
  Serve<&cl_enginefunc_t::Con_NPrintf, NotifyPrint>(*table);
  // A missing triangle or effects sub-table leaves those slots untouched.
  if (triangleapi_t *tri = table->pTriAPI) {
    Serve<&triangleapi_t::BoxInPVS, BoxInPVS>(*tri);
    Serve<&triangleapi_t::LightAtPoint, LightAtPoint>(*tri);
  }
  if (efx_api_t *efx = table->pEfxAPI) {
    Serve<&efx_api_t::R_MuzzleFlash, MuzzleFlash>(*efx);
    Serve<&efx_api_t::R_SparkEffect, SparkEffect>(*efx);
    Serve<&efx_api_t::R_RocketTrail, RocketTrail>(*efx);
  }
}

}  // namespace host
