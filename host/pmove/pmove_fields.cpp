/*
 * Builds two name-to-field tables, one for playermove_t's own members and one for the movevars_t
 * it points to, with names prefixed "movevars.", and resolves a name to a field plus the record
 * that field's offset applies to. Each table is built on first use through a function-local
 * static, and every later call returns that same object. FindPmoveField searches the player-move
 * table first and then the movevars table. A movevars name resolves only while the record's
 * movevars pointer is set; otherwise the caller gets the same empty result as for an unknown name.
 */
#include "host/pmove/pmove_fields.h"

namespace host {

namespace {

using scenario::RecordFields;

// Each expansion ends in a comma, so the braced list below needs no separators of its own; the
// comma after the last entry is legal in a braced initializer.
#define QORV_PM_FIELD_(member) QORV_RECORD_FIELD(playermove_t, member),
// The name is built by pasting "movevars." onto the stringised member, and the offset is measured
// inside movevars_t, which is why FindPmoveField pairs these fields with record.movevars rather
// than with the player-move record.
#define QORV_MV_FIELD_(member) \
  scenario::RecordField::Of<decltype(movevars_t::member)>("movevars." #member, offsetof(movevars_t, member)),

// Only members listed here can be named by the scenario verbs; a member left out cannot be set,
// expected or printed through these tables.
RecordFields BuildPlayerMoveFields() {
  // clang-format off
  return RecordFields{
    QORV_PM_FIELD_(player_index) QORV_PM_FIELD_(server) QORV_PM_FIELD_(multiplayer) QORV_PM_FIELD_(time)
    QORV_PM_FIELD_(frametime) QORV_PM_FIELD_(forward) QORV_PM_FIELD_(right) QORV_PM_FIELD_(up)
    QORV_PM_FIELD_(origin) QORV_PM_FIELD_(angles) QORV_PM_FIELD_(oldangles) QORV_PM_FIELD_(velocity)
    QORV_PM_FIELD_(movedir) QORV_PM_FIELD_(basevelocity) QORV_PM_FIELD_(view_ofs) QORV_PM_FIELD_(flDuckTime)
    QORV_PM_FIELD_(bInDuck) QORV_PM_FIELD_(flTimeStepSound) QORV_PM_FIELD_(iStepLeft)
    QORV_PM_FIELD_(flFallVelocity) QORV_PM_FIELD_(punchangle) QORV_PM_FIELD_(flSwimTime)
    QORV_PM_FIELD_(flNextPrimaryAttack) QORV_PM_FIELD_(effects) QORV_PM_FIELD_(flags) QORV_PM_FIELD_(usehull)
    QORV_PM_FIELD_(gravity) QORV_PM_FIELD_(friction) QORV_PM_FIELD_(oldbuttons) QORV_PM_FIELD_(waterjumptime)
    QORV_PM_FIELD_(dead) QORV_PM_FIELD_(deadflag) QORV_PM_FIELD_(spectator) QORV_PM_FIELD_(movetype)
    QORV_PM_FIELD_(onground) QORV_PM_FIELD_(waterlevel) QORV_PM_FIELD_(watertype) QORV_PM_FIELD_(oldwaterlevel)
    QORV_PM_FIELD_(sztexturename) QORV_PM_FIELD_(chtexturetype) QORV_PM_FIELD_(maxspeed)
    QORV_PM_FIELD_(clientmaxspeed) QORV_PM_FIELD_(iuser1) QORV_PM_FIELD_(iuser2) QORV_PM_FIELD_(iuser3)
    QORV_PM_FIELD_(iuser4) QORV_PM_FIELD_(fuser1) QORV_PM_FIELD_(fuser2) QORV_PM_FIELD_(fuser3)
    QORV_PM_FIELD_(fuser4) QORV_PM_FIELD_(vuser1) QORV_PM_FIELD_(vuser2) QORV_PM_FIELD_(vuser3)
    QORV_PM_FIELD_(vuser4) QORV_PM_FIELD_(numphysent) QORV_PM_FIELD_(nummoveent) QORV_PM_FIELD_(numvisent)
    QORV_PM_FIELD_(numtouch) QORV_PM_FIELD_(physinfo) QORV_PM_FIELD_(runfuncs)
  };
  // clang-format on
}

RecordFields BuildMovevarsFields() {
  // clang-format off
  return RecordFields{
    QORV_MV_FIELD_(gravity) QORV_MV_FIELD_(stopspeed) QORV_MV_FIELD_(maxspeed) QORV_MV_FIELD_(spectatormaxspeed)
    QORV_MV_FIELD_(accelerate) QORV_MV_FIELD_(airaccelerate) QORV_MV_FIELD_(wateraccelerate)
    QORV_MV_FIELD_(friction) QORV_MV_FIELD_(edgefriction) QORV_MV_FIELD_(waterfriction) QORV_MV_FIELD_(entgravity)
    QORV_MV_FIELD_(bounce) QORV_MV_FIELD_(stepsize) QORV_MV_FIELD_(maxvelocity) QORV_MV_FIELD_(zmax)
    QORV_MV_FIELD_(waveHeight) QORV_MV_FIELD_(footsteps) QORV_MV_FIELD_(skyName) QORV_MV_FIELD_(rollangle)
    QORV_MV_FIELD_(rollspeed) QORV_MV_FIELD_(skycolor_r) QORV_MV_FIELD_(skycolor_g) QORV_MV_FIELD_(skycolor_b)
    QORV_MV_FIELD_(skyvec_x) QORV_MV_FIELD_(skyvec_y) QORV_MV_FIELD_(skyvec_z) QORV_MV_FIELD_(wateralpha)
    QORV_MV_FIELD_(fog_settings)
  };
  // clang-format on
}

}  // namespace

const RecordFields &PlayerMoveFields() {
  // Function-local static: built once on the first call, with initialisation guarded by the
  // language, and the returned reference stays valid for the rest of the program.
  static const RecordFields fields = BuildPlayerMoveFields();
  return fields;
}

const RecordFields &MovevarsFields() {
  static const RecordFields fields = BuildMovevarsFields();
  return fields;
}

// Example: "gravity" matches playermove_t's own gravity because that table is searched first,
// while "movevars.gravity" misses it, matches the second table and gets record.movevars as its
// base. The record is taken by non-const reference because the result holds a writable pointer
// into it.
PmoveField FindPmoveField(playermove_t &record, std::string_view name) {
  if (const scenario::RecordField *field = PlayerMoveFields().Find(name)) return {field, &record};
  if (const scenario::RecordField *field = MovevarsFields().Find(name)) {
    // A known movevars name with a null movevars pointer falls through to the empty PmoveField
    // below.
    if (record.movevars != nullptr) return {field, record.movevars};
  }
  return {};
}

}  // namespace host
