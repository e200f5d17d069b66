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

constexpr int kModelViewMatrix = 0x0BA6;
constexpr int kProjectionMatrix = 0x0BA7;

EffectsEngineState &St() { return EffectsEngine(); }

std::string Vec(const float *v) { return Format("[%g %g %g]", v[0] + 0.0f, v[1] + 0.0f, v[2] + 0.0f); }

void Effect(std::string line) { EventEngine().effects.push_back(std::move(line)); }

void GetMatrix(const int pname, float *matrix) {
  if (matrix == nullptr) return;
  if (pname == kModelViewMatrix) {
    std::memcpy(matrix, St().modelview, sizeof(St().modelview));
  } else if (pname == kProjectionMatrix) {
    std::memcpy(matrix, St().projection, sizeof(St().projection));
  } else {
    Engine().calls.Fault(Format("GetMatrix was asked for matrix 0x%X", pname));
  }
}

int BoxInPVS(float *mins, float *maxs) { return mins && maxs ? St().box_in_pvs : 0; }

void LightAtPoint(float *pos, float *value) {
  if (value) std::memcpy(value, St().light, sizeof(St().light));
}

void NotifyPrint(int line, const char *format, va_list args) {
  const std::string text = VFormat(format != nullptr ? format : "", args);
  St().notify.push_back(Format("%d %s", line, text.c_str()));
}

dlight_t *AllocDlight(int key) {
  const float now = ClientEngine().client_time;
  dlight_t *slot = &St().dlights[0];
  // A keyed light takes its own slot again; else the first dead one.
  for (dlight_t &light : St().dlights) {
    if (key != 0 && light.key == key) {
      slot = &light;
      break;
    }
    if (light.die < now) {
      slot = &light;
      if (key == 0) break;
    }
  }
  std::memset(slot, 0, sizeof(*slot));
  slot->key = key;
  St().dlight_allocs.push_back(Format("%d", key));
  return slot;
}

void MuzzleFlash(float *pos, int type) { Effect(Format("R_MuzzleFlash %s %d", pos ? Vec(pos).c_str() : "null", type)); }
void SparkEffect(float *pos, int count, int vmin, int vmax) {
  Effect(Format("R_SparkEffect %s %d %d %d", pos ? Vec(pos).c_str() : "null", count, vmin, vmax));
}
void RocketTrail(float *start, float *end, int type) {
  if (start && end) Effect(Format("R_RocketTrail %s %s %d", Vec(start).c_str(), Vec(end).c_str(), type));
}

int IsHardware() { return St().hardware; }

}  // namespace

EffectsEngineState &EffectsEngine() {
  static EffectsEngineState state;
  return state;
}

std::vector<std::string> LiveDlights(float now) {
  std::vector<std::string> out;
  for (const dlight_t &l : St().dlights) {
    if (l.die < now || l.radius <= 0.0f) continue;
    out.push_back(Format("%d at %s radius %g color %d %d %d die %g", l.key, Vec(l.origin).c_str(), l.radius, l.color.r,
                         l.color.g, l.color.b, l.die));
  }
  return out;
}

void InstallEffectsSlots(cl_enginefunc_t *table) {
  Serve<&cl_enginefunc_t::Con_NPrintf, NotifyPrint>(*table);
  if (triangleapi_t *tri = table->pTriAPI) {
    Serve<&triangleapi_t::GetMatrix, GetMatrix>(*tri);
    Serve<&triangleapi_t::BoxInPVS, BoxInPVS>(*tri);
    Serve<&triangleapi_t::LightAtPoint, LightAtPoint>(*tri);
  }
  if (efx_api_t *efx = table->pEfxAPI) {
    Serve<&efx_api_t::CL_AllocDlight, AllocDlight>(*efx);
    Serve<&efx_api_t::R_MuzzleFlash, MuzzleFlash>(*efx);
    Serve<&efx_api_t::R_SparkEffect, SparkEffect>(*efx);
    Serve<&efx_api_t::R_RocketTrail, RocketTrail>(*efx);
  }
}

void InstallEffectsStudioSlots(engine_studio_api_t *table) {
  Serve<&engine_studio_api_t::IsHardware, IsHardware>(*table);
}

}  // namespace host
