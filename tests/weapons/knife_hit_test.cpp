// The knife's hit form, which only the game server reaches: the client library's knife
// played as the server-side game module over the stand-in's small server side, whose
// line trace goes through the box world. Slashes and stabs against players, a creature
// that is no player, a crate and the world: the timings and animations of a hit, the
// damage and its bits, the stab in the back, the weapon volume, the kept trace and the
// Smack that follows.
#include <string>
#include <vector>

#include "cl_dll/prediction_globals.h"
#include "dlls/wpn_shared/knife.h"
#include "host/pmove/box_world.h"
#include "host/server/server_side.h"
#include "tests/weapons/prediction_fixture.h"

namespace {

// The server's players and other creatures have a class; objects and the world have none.
constexpr int kCreatureClass = 2;
constexpr int kBladeBits = 4098;

struct Blow {
  float damage = 0.0f;
  int bits = 0;
  Vector direction;
  const edict_t *hit = nullptr;
  const entvars_t *attacker = nullptr;
};

// Something the knife strikes, keeping every blow it takes.
template <class Base>
class Struck : public Base {
 public:
  int Classify() override { return creature_class; }
  void TraceAttack(entvars_t *pevAttacker, float flDamage, Vector vecDir, TraceResult *ptr,
                   int bitsDamageType) override {
    blows.push_back({flDamage, bitsDamageType, vecDir, ptr->pHit, pevAttacker});
  }

  int creature_class = 0;
  std::vector<Blow> blows;
};

enum class Target { Player, DeadPlayer, Hostage, Crate, Wall, NoEdict, WallOfNoWorld };
enum class Attack { Slash, Stab };

// One fight on a fresh server: the attacker (entity 1) at the origin in a player box of
// its own, which its traces pass through, the knife (33) in its hand, ready long since;
// a player (2), a creature that is no player (40), a crate (41) and the world (0) own
// their edicts, and the target stands from `near` to 20 units further ahead.
class Fight {
 public:
  explicit Fight(Target target, float near = 20.0f) {
    host::ResetServer();
    host::World().Clear();
    g_engfuncs = host::MakeServerEngineTable();
    g_bHoldingShield = false;

    Enter(&attacker, 1);
    Place(1, true, -16.0f, 16.0f);
    attacker.SetAnimExtension("knife");
    Enter(&knife, 33);
    knife.m_pPlayer = &attacker;
    knife.m_iId = WEAPON_KNIFE;
    knife.m_flNextPrimaryAttack = -1.0f;
    knife.m_flTimeWeaponIdle = 7.0f;
    Enter(&world, 0);
    Enter(&player, 2);
    Enter(&hostage, 40);
    Enter(&crate, 41);
    player.pev->health = 100.0f;
    hostage.pev->health = 100.0f;
    player.creature_class = kCreatureClass;
    hostage.creature_class = kCreatureClass;

    switch (target) {
      case Target::DeadPlayer:
        player.pev->health = 0.0f;
        player.pev->deadflag = 2;
        [[fallthrough]];
      case Target::Player: Place(2, true, near, near + 20.0f); break;
      case Target::Hostage: Place(40, false, near, near + 20.0f); break;
      case Target::Crate: Place(41, false, near, near + 20.0f); break;
      case Target::WallOfNoWorld: host::Server().Edict(0)->pvPrivateData = nullptr; [[fallthrough]];
      case Target::Wall: Place(0, false, near, near + 20.0f); break;
      case Target::NoEdict:
        Place(100, false, near, near + 20.0f);  // numbered past the server's edicts: the trace names none
        break;
    }
  }

  // The blows whoever the target is took (the world's for a wall), none for no world.
  const std::vector<Blow> *BlowsAt(Target target) const {
    switch (target) {
      case Target::Player:
      case Target::DeadPlayer: return &player.blows;
      case Target::Hostage: return &hostage.blows;
      case Target::Crate: return &crate.blows;
      case Target::Wall:
      case Target::NoEdict: return &world.blows;
      case Target::WallOfNoWorld: break;
    }
    return nullptr;
  }
  int Strike(Attack attack) { return attack == Attack::Slash ? knife.Swing(1) : knife.Stab(1); }
  bool SmackFollows(float after) const {
    return knife.m_pfnThink == static_cast<void (CBaseEntity::*)()>(&CKnife::Smack) && knife.pev->nextthink == after;
  }

  CBasePlayer attacker;
  CKnife knife;
  Struck<CBaseEntity> world, crate;
  Struck<CBasePlayer> player;
  Struck<CBaseMonster> hostage;

 private:
  // The object owns the server's edict of that number.
  static void Enter(CBaseEntity *entity, int number) {
    edict_t *const edict = host::Server().Edict(number);
    edict->pvPrivateData = entity;
    entity->pev = &edict->v;
  }
  // A box from `near` to `far` along +x, as that entity.
  static void Place(int number, bool player, float near, float far) {
    host::Brush brush;
    brush.mins = {near, -16.0f, -100.0f};
    brush.maxs = {far, 16.0f, 100.0f};
    EXPECT_EQ(host::World().AddBrush(brush, number, player ? 1 : 0), "");
  }
};

class KnifeOnServer : public Prediction {
 protected:
  // The client bound: its angle vectors and view height serve the shared weapon code.
  void SetUp() override {
    Prediction::SetUp();
    saved_ = g_engfuncs;
    host::WeaponEngine().view_height[2] = 17.0f;
  }
  void TearDown() override {
    g_engfuncs = saved_;
    g_bHoldingShield = false;
  }

  static size_t Draws() { return host::Engine().random.Draws().size(); }

 private:
  enginefuncs_t saved_{};
};

TEST_F(KnifeOnServer, AHitTakesItsOwnTimingsAndAnimation) {
  struct Case {
    const char *name;
    Attack attack;
    bool shield;
    int previous_slashes;
    int anim;
    float next_primary, next_secondary, idle;
    const char *extension;
  };
  const Case cases[] = {
      {"first slash", Attack::Slash, false, 0, KNIFE_MIDATTACK1HIT, 0.4f, 0.5f, 2.0f, "knife"},
      {"second slash", Attack::Slash, false, 1, KNIFE_MIDATTACK2HIT, 0.4f, 0.5f, 2.0f, "knife"},
      {"slash with the shield raised", Attack::Slash, true, 0, KNIFE_SHIELD_ATTACKHIT, 1.0f, 1.2f, 2.0f, "shieldknife"},
      {"stab, the idle time kept", Attack::Stab, false, 0, KNIFE_STABHIT, 1.1f, 1.1f, 7.0f, "knife"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Fight fight(Target::Crate);
    fight.knife.m_iSwing = c.previous_slashes;
    g_bHoldingShield = c.shield;
    if (c.shield) {
      fight.knife.m_iWeaponState |= WPNSTATE_SHIELD_DRAWN;
      fight.attacker.SetAnimExtension("shielded");
    }
    EXPECT_EQ(fight.Strike(c.attack), 1);
    EXPECT_EQ(fight.attacker.pev->weaponanim, c.anim);
    EXPECT_FLOAT_EQ(fight.knife.m_flNextPrimaryAttack, c.next_primary);
    EXPECT_FLOAT_EQ(fight.knife.m_flNextSecondaryAttack, c.next_secondary);
    EXPECT_FLOAT_EQ(fight.knife.m_flTimeWeaponIdle, c.idle);
    EXPECT_STREQ(fight.attacker.m_szAnimExtention, c.extension) << "a raised shield's extension is reset";
    const bool counted = c.attack == Attack::Slash && !c.shield;
    EXPECT_EQ(fight.knife.m_iSwing, c.previous_slashes + (counted ? 1 : 0));
  }
}

TEST_F(KnifeOnServer, EachBlowDealsItsDamageToWhatTheTraceMet) {
  struct Case {
    const char *name;
    Attack attack;
    Target target;
    float ready_for;  // how long the knife has been ready: minus its primary timer
    float pitch, target_yaw;
    float damage;  // 0: nothing takes the blow
    int volume;
    bool smack;    // the trace kept and the Smack set
    size_t draws;  // the blade's sounds on what is no creature
  };
  const Case cases[] = {
      // A slash cuts deeper when the knife has been ready for more than 0.4 s.
      {"slash after a pause", Attack::Slash, Target::Player, 1.0f, 0, 180, 20, 51, true, 0},
      {"slash ready 0.41 s", Attack::Slash, Target::Player, 0.41f, 0, 180, 20, 51, true, 0},
      {"slash ready 0.4 s", Attack::Slash, Target::Player, 0.4f, 0, 180, 15, 51, true, 0},
      {"slash right after another", Attack::Slash, Target::Player, 0.01f, 0, 180, 15, 51, true, 0},
      {"slash in the back", Attack::Slash, Target::Player, 1.0f, 0, 0, 20, 51, true, 0},
      // A stab is 65, three times that in a player's back: its facing within about 37
      // degrees of the blow's level direction.
      {"stab face to face", Attack::Stab, Target::Player, 1.0f, 0, 180, 65, 51, true, 0},
      {"stab in the back", Attack::Stab, Target::Player, 1.0f, 0, 0, 195, 51, true, 0},
      {"stab in the back, turned 30", Attack::Stab, Target::Player, 1.0f, 0, 30, 195, 51, true, 0},
      {"stab in the side, turned 40", Attack::Stab, Target::Player, 1.0f, 0, -40, 65, 51, true, 0},
      {"stab in the back looking down", Attack::Stab, Target::Player, 1.0f, 45, 0, 195, 51, true, 0},
      {"stab a creature from behind", Attack::Stab, Target::Hostage, 1.0f, 0, 0, 65, 51, true, 0},
      // A dead body takes the blow at the body-hit volume, and nothing follows.
      {"slash a dead player", Attack::Slash, Target::DeadPlayer, 1.0f, 0, 180, 20, 128, false, 0},
      // Objects and the world are no creatures.
      {"slash a crate", Attack::Slash, Target::Crate, 0.0f, 0, 0, 15, 51, true, 2},
      {"stab the wall", Attack::Stab, Target::Wall, 1.0f, 0, 0, 65, 51, true, 2},
      {"slash what has no edict: the world", Attack::Slash, Target::NoEdict, 1.0f, 0, 0, 20, 51, true, 2},
      {"stab a wall with no world", Attack::Stab, Target::WallOfNoWorld, 1.0f, 0, 0, 0, 51, true, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Fight fight(c.target);
    fight.knife.m_flNextPrimaryAttack = -c.ready_for;
    fight.attacker.pev->v_angle[0] = c.pitch;
    fight.player.pev->angles[1] = c.target_yaw;
    fight.hostage.pev->angles[1] = c.target_yaw;
    const TraceResult untouched = fight.knife.m_trHit;
    const size_t draws_before = Draws();

    ASSERT_EQ(fight.Strike(c.attack), 1);

    const std::vector<Blow> *const blows = fight.BlowsAt(c.target);
    if (c.damage == 0.0f) {
      EXPECT_EQ(blows, nullptr);
    } else {
      ASSERT_NE(blows, nullptr);
      ASSERT_EQ(blows->size(), 1u);
      const Blow &blow = blows->front();
      EXPECT_FLOAT_EQ(blow.damage, c.damage);
      EXPECT_EQ(blow.bits, kBladeBits);
      EXPECT_EQ(blow.attacker, fight.attacker.pev);
      const float rad = c.pitch * 3.14159265f / 180.0f;
      EXPECT_NEAR(blow.direction.x, std::cos(rad), 1e-5f) << "along the attacker's view";
      EXPECT_NEAR(blow.direction.z, -std::sin(rad), 1e-5f);
    }
    EXPECT_EQ(fight.attacker.m_iWeaponVolume, c.volume);
    EXPECT_EQ(Draws() - draws_before, c.draws);
    if (c.smack) {
      EXPECT_TRUE(fight.SmackFollows(0.2f));
      EXPECT_LT(fight.knife.m_trHit.flFraction, 1.0f);
      EXPECT_FLOAT_EQ(fight.knife.m_trHit.vecEndPos[0], 20.0f) << "the near face";
      if (blows != nullptr) {
        EXPECT_EQ(fight.knife.m_trHit.pHit, blows->front().hit) << "the trace the blow came with";
      }
    } else {
      EXPECT_EQ(fight.knife.m_pfnThink, nullptr);
      EXPECT_EQ(fight.knife.m_trHit.flFraction, untouched.flFraction);
    }
  }
}

TEST_F(KnifeOnServer, ASlashReaches48UnitsAndAStab32) {
  {
    Fight fight(Target::Player, 40.0f);
    EXPECT_EQ(fight.Strike(Attack::Slash), 1);
    EXPECT_EQ(fight.player.blows.size(), 1u);
  }
  Fight fight(Target::Player, 40.0f);
  EXPECT_EQ(fight.Strike(Attack::Stab), 0);
  EXPECT_TRUE(fight.player.blows.empty());
  EXPECT_EQ(fight.attacker.pev->weaponanim, KNIFE_STABMISS);
  EXPECT_FLOAT_EQ(fight.knife.m_flNextPrimaryAttack, 1.0f) << "the miss's timings";
  EXPECT_EQ(fight.knife.m_pfnThink, nullptr);
}

TEST_F(KnifeOnServer, AFollowingSlashStrikesLikeTheFirstButMissesWithoutAMove) {
  {
    Fight fight(Target::Player);
    fight.knife.SwingAgain();
    ASSERT_EQ(fight.player.blows.size(), 1u);
    EXPECT_EQ(fight.attacker.pev->weaponanim, KNIFE_MIDATTACK1HIT);
    EXPECT_TRUE(fight.SmackFollows(0.2f));
  }
  Fight fight(Target::Player, 60.0f);
  fight.attacker.pev->weaponanim = -1;
  fight.knife.SwingAgain();
  EXPECT_EQ(fight.attacker.pev->weaponanim, -1);
  EXPECT_FLOAT_EQ(fight.knife.m_flNextPrimaryAttack, -1.0f);
  EXPECT_EQ(fight.knife.m_iSwing, 0);
}

TEST_F(KnifeOnServer, TheSecondaryAttackStabsAndLeavesTheSmackForItsOwnThinkTime) {
  Fight fight(Target::Player);  // facing away
  fight.knife.SecondaryAttack();
  ASSERT_EQ(fight.player.blows.size(), 1u);
  EXPECT_FLOAT_EQ(fight.player.blows[0].damage, 195.0f);
  EXPECT_TRUE(fight.SmackFollows(0.35f));
}

}  // namespace
