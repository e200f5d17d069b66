/*
 * Builds the recoil sets of the automatic weapons from two base tables, one for rifles and one for
 * the machine gun. Each table gives one kick set per movement state, in the order moving, not on
 * ground, ducking, standing. Every other weapon's set is one of these bases with all its kick
 * sizes multiplied by a factor, worked out at compile time.
 */
#include "dlls/wpn_shared/recoil_sets.h"

namespace {

// Every size is multiplied, but directionChange is kept as it is. For example, a 0.8 scale turns
// the rifle's standing upBase of 1.0 into 0.8 and leaves its directionChange at 8.
constexpr KickSet Scaled(const KickSet &set, float scale)
{
	return {set.upBase * scale, set.lateralBase * scale, set.upModifier * scale, set.lateralModifier * scale,
		set.upMax * scale, set.lateralMax * scale, set.directionChange};
}

constexpr RecoilSets Scaled(const RecoilSets &sets, float scale)
{
	return {Scaled(sets.moving, scale), Scaled(sets.air, scale), Scaled(sets.ducking, scale), Scaled(sets.standing, scale)};
}

// moving, not on ground, ducking, standing
constexpr RecoilSets kRifle = {{1.5f, 0.45f, 0.225f, 0.05f, 6.5f, 2.5f, 7}, {2.0f, 1.0f, 0.5f, 0.35f, 9.0f, 6.0f, 5},
	{0.9f, 0.35f, 0.15f, 0.025f, 5.5f, 1.5f, 9}, {1.0f, 0.375f, 0.175f, 0.0375f, 5.75f, 1.75f, 8}};
constexpr RecoilSets kMachineGun = {{1.1f, 0.5f, 0.3f, 0.06f, 4.0f, 3.0f, 8}, {1.8f, 0.65f, 0.45f, 0.125f, 5.0f, 3.5f, 8},
	{0.75f, 0.325f, 0.25f, 0.025f, 3.5f, 2.5f, 9}, {0.8f, 0.35f, 0.3f, 0.03f, 3.75f, 3.0f, 9}};

}  // namespace

// The AK47 and the M249 take the base tables unchanged; each other set is a base scaled by its
// factor, from 0.5 for the MP5N to 0.9 for the Galil and M4A1.
const RecoilSets kAK47Recoil = kRifle;
const RecoilSets kAUGFamasRecoil = Scaled(kRifle, 0.8f);
const RecoilSets kGalilM4A1Recoil = Scaled(kRifle, 0.9f);
const RecoilSets kSG552Recoil = Scaled(kRifle, 0.85f);
const RecoilSets kM249Recoil = kMachineGun;
const RecoilSets kMAC10Recoil = Scaled(kMachineGun, 0.7f);
const RecoilSets kTMPRecoil = Scaled(kMachineGun, 0.6f);
const RecoilSets kMP5NRecoil = Scaled(kMachineGun, 0.5f);
const RecoilSets kP90Recoil = Scaled(kMachineGun, 0.55f);
const RecoilSets kUMP45Recoil = Scaled(kMachineGun, 0.65f);
