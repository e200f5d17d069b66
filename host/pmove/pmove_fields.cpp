#include "host/pmove/pmove_fields.h"

#include <cstring>

#include "host/core/console.h"

namespace host {

namespace {

using Kind = PmoveField::Kind;

#define QORV_PM_FIELD_(kind, name) {#name, kind, offsetof(playermove_t, name), sizeof(playermove_t::name), false},
#define QORV_PM_INT_(name) QORV_PM_FIELD_(Kind::Int, name)
#define QORV_PM_FLOAT_(name) QORV_PM_FIELD_(Kind::Float, name)
#define QORV_PM_VEC_(name) QORV_PM_FIELD_(Kind::Vector, name)
#define QORV_PM_TEXT_(name) QORV_PM_FIELD_(Kind::Text, name)
#define QORV_PM_LETTER_(name) QORV_PM_FIELD_(Kind::Letter, name)
#define QORV_MV_FIELD_(kind, name) \
  {"movevars." #name, kind, offsetof(movevars_t, name), sizeof(movevars_t::name), true},
#define QORV_MV_FLOAT_(name) QORV_MV_FIELD_(Kind::Float, name)

// clang-format off
const std::vector<PmoveField> kFields = {
  QORV_PM_INT_(player_index) QORV_PM_INT_(server) QORV_PM_INT_(multiplayer) QORV_PM_FLOAT_(time)
  QORV_PM_FLOAT_(frametime) QORV_PM_VEC_(forward) QORV_PM_VEC_(right) QORV_PM_VEC_(up) QORV_PM_VEC_(origin)
  QORV_PM_VEC_(angles) QORV_PM_VEC_(oldangles) QORV_PM_VEC_(velocity) QORV_PM_VEC_(movedir)
  QORV_PM_VEC_(basevelocity) QORV_PM_VEC_(view_ofs) QORV_PM_FLOAT_(flDuckTime) QORV_PM_INT_(bInDuck)
  QORV_PM_INT_(flTimeStepSound) QORV_PM_INT_(iStepLeft) QORV_PM_FLOAT_(flFallVelocity) QORV_PM_VEC_(punchangle)
  QORV_PM_FLOAT_(flSwimTime) QORV_PM_FLOAT_(flNextPrimaryAttack) QORV_PM_INT_(effects) QORV_PM_INT_(flags)
  QORV_PM_INT_(usehull) QORV_PM_FLOAT_(gravity) QORV_PM_FLOAT_(friction) QORV_PM_INT_(oldbuttons)
  QORV_PM_FLOAT_(waterjumptime) QORV_PM_INT_(dead) QORV_PM_INT_(deadflag) QORV_PM_INT_(spectator)
  QORV_PM_INT_(movetype) QORV_PM_INT_(onground) QORV_PM_INT_(waterlevel) QORV_PM_INT_(watertype)
  QORV_PM_INT_(oldwaterlevel) QORV_PM_TEXT_(sztexturename) QORV_PM_LETTER_(chtexturetype)
  QORV_PM_FLOAT_(maxspeed) QORV_PM_FLOAT_(clientmaxspeed) QORV_PM_INT_(iuser1) QORV_PM_INT_(iuser2)
  QORV_PM_INT_(iuser3) QORV_PM_INT_(iuser4) QORV_PM_FLOAT_(fuser1) QORV_PM_FLOAT_(fuser2) QORV_PM_FLOAT_(fuser3)
  QORV_PM_FLOAT_(fuser4) QORV_PM_VEC_(vuser1) QORV_PM_VEC_(vuser2) QORV_PM_VEC_(vuser3) QORV_PM_VEC_(vuser4)
  QORV_PM_INT_(numphysent) QORV_PM_INT_(nummoveent) QORV_PM_INT_(numvisent) QORV_PM_INT_(numtouch)
  QORV_PM_TEXT_(physinfo) QORV_PM_INT_(runfuncs)
  QORV_MV_FLOAT_(gravity) QORV_MV_FLOAT_(stopspeed) QORV_MV_FLOAT_(maxspeed) QORV_MV_FLOAT_(spectatormaxspeed)
  QORV_MV_FLOAT_(accelerate) QORV_MV_FLOAT_(airaccelerate) QORV_MV_FLOAT_(wateraccelerate)
  QORV_MV_FLOAT_(friction) QORV_MV_FLOAT_(edgefriction) QORV_MV_FLOAT_(waterfriction) QORV_MV_FLOAT_(entgravity)
  QORV_MV_FLOAT_(bounce) QORV_MV_FLOAT_(stepsize) QORV_MV_FLOAT_(maxvelocity) QORV_MV_FLOAT_(zmax)
  QORV_MV_FLOAT_(waveHeight) QORV_MV_FIELD_(Kind::Int, footsteps) QORV_MV_FIELD_(Kind::Text, skyName)
  QORV_MV_FLOAT_(rollangle) QORV_MV_FLOAT_(rollspeed) QORV_MV_FLOAT_(skycolor_r) QORV_MV_FLOAT_(skycolor_g)
  QORV_MV_FLOAT_(skycolor_b) QORV_MV_FLOAT_(skyvec_x) QORV_MV_FLOAT_(skyvec_y) QORV_MV_FLOAT_(skyvec_z)
};
// clang-format on

}  // namespace

void *PmoveField::Address(playermove_t &record) const {
  char *base = in_movevars ? reinterpret_cast<char *>(record.movevars) : reinterpret_cast<char *>(&record);
  return base != nullptr ? base + offset : nullptr;
}

std::string PmoveField::Describe(playermove_t &record) const {
  const void *at = Address(record);
  if (at == nullptr) return "null";
  switch (kind) {
    case Kind::Int: return std::to_string(*static_cast<const int *>(at));
    case Kind::Float: return Format("%g", *static_cast<const float *>(at));
    case Kind::Vector: {
      const float *v = static_cast<const float *>(at);
      return Format("[%g %g %g]", v[0], v[1], v[2]);
    }
    case Kind::Text:
      return "\"" + std::string(static_cast<const char *>(at), strnlen(static_cast<const char *>(at), size)) + "\"";
    case Kind::Letter: {
      const char letter = *static_cast<const char *>(at);
      return letter != '\0' ? std::string(1, letter) : std::string("\"\"");
    }
  }
  return {};
}

const std::vector<PmoveField> &PmoveFields() { return kFields; }

const PmoveField *FindPmoveField(std::string_view name) {
  for (const PmoveField &field : kFields) {
    if (name == field.name) return &field;
  }
  return nullptr;
}

}  // namespace host
