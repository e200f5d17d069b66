/*
 * Serves the client's event effects. Each call is logged as a line in the event engine's effects
 * or the client engine's sounds. Some calls also act: bullet impacts add particles to the effect
 * lists, decals are passed on to the renderer under generated pictures, and temporary entities are
 * taken from the event engine's tempents with their motion fields filled in. Temporary entities
 * are timed by the client time, while impact sparks are timed by the engine clock.
 */
#include "host/events/event_effects.h"

#include <cmath>
#include <string>

#include "host/client/client_engine.h"
#include "host/core/console.h"
#include "host/core/engine.h"
#include "host/efx/efx_engine.h"
#include "host/events/decal_pictures.h"
#include "host/entities/entities.h"
#include "host/players/players.h"
#include "host/ref/renderer.h"
#include "host/events/event_engine.h"

namespace host::event_effects {

namespace {

void Note(std::string line) { EventEngine().effects.push_back(std::move(line)); }

std::string ModelName(const model_t *model) { return model != nullptr ? model->name : "none"; }

// A null text is logged as "null" so the format call never receives a null string.
std::string Text(const char *text) { return text != nullptr ? text : "null"; }

float Now() { return ClientEngine().client_time; }

}  // namespace

void PlaySound(int entity, float *origin, int channel, const char *sample, float volume, float attenuation, int flags,
               int pitch) {
  ClientEngine().sounds.push_back(Format("%s %g channel %d attenuation %g flags %d pitch %d entity %d at %s",
                                         Text(sample).c_str(), volume, channel, attenuation, flags, pitch, entity,
                                         FormatVector(origin).c_str()));
}

void StopSound(int entity, int channel, const char *sample) {
  ClientEngine().sounds.push_back(Format("stop %s channel %d entity %d", Text(sample).c_str(), channel, entity));
}

model_t *ModelByIndex(int index) { return Engine().models.Get(index); }

// The local player's entity when a scenario named one, else the player record marked as
// this player (the player table's answer).
int IsLocal(int player) {
  // Player slots count from 0 while entity numbers count from 1, so with local player 3,
  // IsLocal(2) answers 1. When no local player is named, the player table decides instead; IsSlot
  // is checked before At.
  const int local = Entities().LocalPlayerNumber();
  if (local >= 1) return player + 1 == local ? 1 : 0;
  return Players::IsSlot(player + 1) && PlayerTable().At(player + 1).thisplayer != 0 ? 1 : 0;
}

void WeaponAnimation(int sequence, int body) { Note(Format("EV_WeaponAnimation %d %d", sequence, body)); }

// The engine's sparks where a bullet hits: eight particles of palette colour 254 flung out
// round the point, gone after half a second, drawn with the engine's other particles.
constexpr int kSparkColour = 254;
constexpr int kSparks = 8;
void BulletImpactParticles(float *position) {
  Note("R_BulletImpactParticles " + FormatVector(position));
  if (position == nullptr) return;
  // The sparks use the engine clock, not Now(), which reads the client time.
  const float die = static_cast<float>(Engine().clock.Now() + 0.5);
  for (int i = 0; i < kSparks; ++i) {
    // The sparks are 45 degrees apart in the y-z plane. For example, i = 2 gives out = (0, 0, 1):
    // the spark starts 2 units above the point and moves at 60 along z.
    const float angle = 2.0f * 3.14159265f * static_cast<float>(i) / kSparks;
    particle_t spark{};
    const float out[3] = {0.0f, std::cos(angle), std::sin(angle)};
    for (int k = 0; k < 3; ++k) {
      spark.org[k] = position[k] + 2.0f * out[k];
      spark.vel[k] = 60.0f * out[k];
    }
    spark.color = kSparkColour;
    spark.die = die;
    // The sparks join the effect particle list, so they appear in the next translucent effects
    // pass.
    efx::Efx().particles.push_back(spark);
  }
}

void StreakSplash(float *position, float *direction, int color, int count, float speed, int velocity_min,
                  int velocity_max) {
  Note(Format("R_StreakSplash %s %s %d %d %g %d %d", FormatVector(position).c_str(), FormatVector(direction).c_str(),
              color, count, speed, velocity_min, velocity_max));
}

int DecalIndexFromName(char *name) {
  // Indices count from 1 in the order the names were first seen. A repeated name answers its
  // earlier index, and a null or empty name answers 0.
  if (name == nullptr || name[0] == '\0') return 0;
  auto &decals = EventEngine().decals;
  for (size_t i = 0; i < decals.size(); ++i) {
    if (decals[i] == name) return static_cast<int>(i + 1);
  }
  decals.emplace_back(name);
  return static_cast<int>(decals.size());
}

// Decal textures are numbered as the decals here.
int DecalIndex(int decal) { return decal; }

void DecalShoot(int texture, int entity, int model, float *position, int flags) {
  const auto &decals = EventEngine().decals;
  // An index with no name is logged as "#N".
  const std::string name = texture >= 1 && static_cast<size_t>(texture) <= decals.size()
                               ? decals[static_cast<size_t>(texture) - 1]
                               : "#" + std::to_string(texture);
  Note(Format("R_DecalShoot %s %d %d %s %d", name.c_str(), entity, model, FormatVector(position).c_str(), flags));
  // The engine hands the mark on to the renderer's decals, under the decal's own picture.
  const ref_interface_t *renderer = CurrentRendererFuncs();
  // Names beginning with '#', which includes the unknown indices above, are logged but never reach
  // the renderer.
  if (renderer == nullptr || renderer->R_DecalShoot == nullptr || position == nullptr || name[0] == '#') return;
  const int picture = DecalTexture(*renderer, name);
  // A picture of 0 means the renderer could not load a texture, so nothing is shot.
  if (picture != 0) renderer->R_DecalShoot(picture, entity, model, position, flags, 1.0f);
}

TEMPENTITY *TempModel(float *position, float *direction, float *angles, float life, int model, int sound_type) {
  model_t *record = ModelByIndex(model);
  Note(Format("R_TempModel %s %s %s %g %s %d", FormatVector(position).c_str(), FormatVector(direction).c_str(),
              FormatVector(angles).c_str(), life, ModelName(record).c_str(), sound_type));
  if (record == nullptr) return nullptr;
  // Alloc may answer null, and that null is passed on to the caller.
  TEMPENTITY *te = EventEngine().tempents.Alloc(position, record, Now());
  if (te == nullptr) return nullptr;
  // A bouncing model: it falls, turns and hits the world, and lives `life` seconds.
  te->flags = TEFLAG_GRAVITY | TEFLAG_ROTATE | TEFLAG_HIT_WORLD;
  te->die = Now() + life;
  te->hitSound = sound_type;
  te->bounceFactor = 1.0f;
  te->frameMax = static_cast<float>(record->numframes);
  te->entity.curstate.modelindex = model;
  for (int i = 0; i < 3; ++i) {
    // The direction is stored in baseline.origin; a null direction or angles gives zeros.
    te->entity.baseline.origin[i] = direction ? direction[i] : 0.0f;
    te->entity.angles[i] = angles ? angles[i] : 0.0f;
  }
  return te;
}

TEMPENTITY *DefaultSprite(float *position, int sprite, float framerate) {
  model_t *record = ModelByIndex(sprite);
  Note(Format("R_DefaultSprite %s %s %g", FormatVector(position).c_str(), ModelName(record).c_str(), framerate));
  if (record == nullptr) return nullptr;
  TEMPENTITY *te = EventEngine().tempents.Alloc(position, record, Now());
  if (te == nullptr) return nullptr;
  // A framerate of zero or less falls back to 10 frames a second. The sprite lives exactly one
  // pass through its frames, so 5 frames at the default rate die after 0.5 s.
  const float rate = framerate > 0 ? framerate : 10.0f;
  te->frameMax = static_cast<float>(record->numframes);
  te->die = Now() + te->frameMax / rate;
  te->flags = TEFLAG_ANIMATE;
  te->entity.curstate.framerate = rate;
  te->entity.curstate.modelindex = sprite;
  return te;
}

TEMPENTITY *TempEntAllocNoModel(float *origin) {
  Note("CL_TempEntAllocNoModel " + FormatVector(origin));
  TEMPENTITY *te = EventEngine().tempents.Alloc(origin, nullptr, Now());
  // The no-model flag is added to whatever flags Alloc set.
  if (te != nullptr) te->flags |= TEFLAG_NO_MODEL;
  return te;
}

TEMPENTITY *TempEntAllocHigh(float *origin, model_t *model) {
  Note(Format("CL_TempEntAllocHigh %s %s", FormatVector(origin).c_str(), ModelName(model).c_str()));
  // A null model answers null without allocating.
  if (model == nullptr) return nullptr;
  return EventEngine().tempents.Alloc(origin, model, Now());
}

}  // namespace host::event_effects
