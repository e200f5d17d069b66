/*
 * Builds, once each, the named-field tables that the weapons verbs use for local_state_t and
 * weapon_data_t. LocalStateFields nests three groups under prefixes at their byte offsets: the
 * entity-state fields under "playerstate.", a chosen set of clientdata_t fields under "client.",
 * and the weapon fields repeated under "weapondata.N." for each of the LOCAL_STATE_WEAPONS slots.
 */
#include "host/weapons/local_state_fields.h"

#include <string>

#include "engine/local_state.h"
#include "host/entities/entity_fields.h"

namespace host {

namespace {

using scenario::RecordFields;

RecordFields ClientDataFields() {
#define F(member) QORV_RECORD_FIELD(clientdata_t, member)
  return {F(origin),     F(velocity),   F(viewmodel),    F(punchangle),     F(flags),    F(waterlevel),
          F(health),     F(maxspeed),   F(fov),          F(weaponanim),     F(m_iId),    F(ammo_shells),
          F(ammo_nails), F(ammo_cells), F(ammo_rockets), F(m_flNextAttack), F(deadflag), F(iuser3),
          F(vuser2),     F(vuser3),     F(vuser4)};
#undef F
}

RecordFields BuildWeaponDataFields() {
#define F(member) QORV_RECORD_FIELD(weapon_data_t, member)
  return {F(m_iId),
          F(m_iClip),
          F(m_flNextPrimaryAttack),
          F(m_flNextSecondaryAttack),
          F(m_flTimeWeaponIdle),
          F(m_fInReload),
          F(m_fInSpecialReload),
          F(m_flNextReload),
          F(m_flPumpTime),
          F(m_fReloadTime),
          F(m_fAimedDamage),
          F(m_fNextAimBonus),
          F(m_fInZoom),
          F(m_iWeaponState),
          F(iuser1),
          F(iuser2),
          F(iuser3),
          F(iuser4),
          F(fuser1),
          F(fuser2),
          F(fuser3),
          F(fuser4)};
#undef F
}

RecordFields BuildLocalStateFields() {
  RecordFields fields;
  fields.Nest("playerstate.", offsetof(local_state_t, playerstate), EntityStateFields());
  fields.Nest("client.", offsetof(local_state_t, client), ClientDataFields());
  for (int i = 0; i < LOCAL_STATE_WEAPONS; ++i) {
    // Slot i starts i weapon records past the start of the weapondata array; for example,
    // "weapondata.2." begins 2 * sizeof(weapon_data_t) bytes in.
    fields.Nest("weapondata." + std::to_string(i) + ".",
                offsetof(local_state_t, weapondata) + static_cast<size_t>(i) * sizeof(weapon_data_t),
                WeaponDataFields());
  }
  return fields;
}

}  // namespace

const scenario::RecordFields &WeaponDataFields() {
  // Built on first use; the local-state table nests this same table once per slot.
  static const RecordFields fields = BuildWeaponDataFields();
  return fields;
}

const scenario::RecordFields &LocalStateFields() {
  static const RecordFields fields = BuildLocalStateFields();
  return fields;
}

}  // namespace host
