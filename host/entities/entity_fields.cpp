/*
 * Builds the named field tables used by the entity verbs, once each, on first use. The
 * entity_state_t table is built without a prefix and then nested into the cl_entity_t table three
 * times. Position history, mouth, latched state and attachments are nested the same way. Each Nest
 * call is given a name prefix and the byte offset of the embedded part within cl_entity_t.
 */
#include "host/entities/entity_fields.h"

#include <string>

#include "engine/cl_entity.h"

namespace host {

namespace {

using scenario::RecordFields;

RecordFields BuildEntityStateFields() {
#define F(member) QORV_RECORD_FIELD(entity_state_t, member)
  // Each member of entity_state_t appears once, named as the member is, so the same table can sit
  // under any prefix.
  return {F(entityType),  F(number),         F(msg_time),     F(messagenum),  F(origin),     F(angles),
          F(modelindex),  F(sequence),       F(frame),        F(colormap),    F(skin),       F(solid),
          F(effects),     F(scale),          F(eflags),       F(rendermode),  F(renderamt),  F(rendercolor),
          F(renderfx),    F(movetype),       F(animtime),     F(framerate),   F(body),       F(controller),
          F(blending),    F(velocity),       F(mins),         F(maxs),        F(aiment),     F(owner),
          F(friction),    F(gravity),        F(team),         F(playerclass), F(health),     F(spectator),
          F(weaponmodel), F(gaitsequence),   F(basevelocity), F(usehull),     F(oldbuttons), F(onground),
          F(iStepLeft),   F(flFallVelocity), F(fov),          F(weaponanim),  F(startpos),   F(endpos),
          F(impacttime),  F(starttime),      F(iuser),        F(fuser),       F(vuser)};
#undef F
}

RecordFields BuildEntityFields() {
#define F(member) QORV_RECORD_FIELD(cl_entity_t, member)
  RecordFields fields{F(index), F(player), F(current_position)};
  // For example, "curstate.solid" reaches the solid member of the state stored at
  // offsetof(cl_entity_t, curstate).
  fields.Nest("baseline.", offsetof(cl_entity_t, baseline), EntityStateFields());
  fields.Nest("prevstate.", offsetof(cl_entity_t, prevstate), EntityStateFields());
  fields.Nest("curstate.", offsetof(cl_entity_t, curstate), EntityStateFields());
  for (int i = 0; i < HISTORY_MAX; ++i) {
    // One nested table per history entry, at offsetof(ph) plus i times the entry size. So
    // "ph.3.origin" reads the origin of entry 3.
    fields.Nest(
        "ph." + std::to_string(i) + ".",
        offsetof(cl_entity_t, ph) + static_cast<size_t>(i) * sizeof(position_history_s),
        RecordFields{QORV_RECORD_FIELD(position_history_s, animtime), QORV_RECORD_FIELD(position_history_s, origin),
                     QORV_RECORD_FIELD(position_history_s, angles)});
  }
  fields.Nest("mouth.", offsetof(cl_entity_t, mouth),
              RecordFields{QORV_RECORD_FIELD(mouth_s, mouthopen), QORV_RECORD_FIELD(mouth_s, sndcount),
                           QORV_RECORD_FIELD(mouth_s, sndavg)});
#define L(member) QORV_RECORD_FIELD(latchedvars_t, member)
  fields.Nest("latched.", offsetof(cl_entity_t, latched),
              RecordFields{L(prevanimtime), L(sequencetime), L(prevseqblending), L(prevorigin), L(prevangles),
                           L(prevsequence), L(prevframe), L(prevcontroller), L(prevblending)});
#undef L
  // An empty prefix and a base of 0 add more plain cl_entity_t members: their offsets already
  // count from the start of the record.
  fields.Nest("", 0, RecordFields{F(lastmove), F(origin), F(angles)});
  for (int i = 0; i < 4; ++i) {
    // Each attachment is a single vec3_t field named "attachment.i" at offset 0 inside a nested
    // base of offsetof(attachment) plus i vectors.
    fields.Nest("", offsetof(cl_entity_t, attachment) + static_cast<size_t>(i) * sizeof(vec3_t),
                RecordFields{scenario::RecordField::Of<vec3_t>(("attachment." + std::to_string(i)).c_str(), 0)});
  }
  // The floor colour components are reached by their dotted member paths.
  fields.Nest("", 0,
              RecordFields{F(trivial_accept), F(syncbase), F(visframe), F(cvFloorColor.r), F(cvFloorColor.g),
                           F(cvFloorColor.b), F(cvFloorColor.a)});
#undef F
  return fields;
}

}  // namespace

const RecordFields &EntityStateFields() {
  // Built on first use. The entity table calls this while it is being built, so this table is
  // always ready before that one.
  static const RecordFields fields = BuildEntityStateFields();
  return fields;
}

const RecordFields &EntityFields() {
  static const RecordFields fields = BuildEntityFields();
  return fields;
}

}  // namespace host
