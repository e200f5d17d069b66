// The event handlers, by the names of the scripts they are hooked for.
#pragma once

#include "engine/event_api.h"

// Firearms.
void EV_FireAK47(event_args_t *args);
void EV_FireAUG(event_args_t *args);
void EV_FireAWP(event_args_t *args);
void EV_FireDEAGLE(event_args_t *args);
// Both pistols share one routine; the right one fires 5 units right of the eye, the left one 5
// units left.
void EV_FireEliteLeft(event_args_t *args);
void EV_FireEliteRight(event_args_t *args);
void EV_FireFAMAS(event_args_t *args);
void EV_Fire57(event_args_t *args);
void EV_FireG3SG1(event_args_t *args);
void EV_FireGALIL(event_args_t *args);
// Its animation and sound follow the burst flag in g_iWeaponFlags and the shield.
void EV_Fireglock18(event_args_t *args);
// Traces no bullets: it only plays the view model's sequence from iparam1 and a miss sound.
void EV_Knife(event_args_t *args);
void EV_FireM249(event_args_t *args);
void EV_FireM3(event_args_t *args);
void EV_FireM4A1(event_args_t *args);
void EV_FireMAC10(event_args_t *args);
void EV_FireMP5(event_args_t *args);
void EV_FireP228(event_args_t *args);
void EV_FireP90(event_args_t *args);
// Expects its spread in thousandths.
void EV_FireScout(event_args_t *args);
void EV_FireSG550(event_args_t *args);
void EV_FireSG552(event_args_t *args);
void EV_FireTMP(event_args_t *args);
void EV_FireUMP45(event_args_t *args);
void EV_FireUSP(event_args_t *args);
void EV_FireXM1014(event_args_t *args);

// The world.
void EV_CreateExplo(event_args_t *args);
void EV_CreateSmoke(event_args_t *args);
void EV_DecalReset(event_args_t *args);
void EV_Vehicle(event_args_t *args);
void EV_TrainPitchAdjust(event_args_t *args);

// The campaign edition.
void EV_FireM60(event_args_t *args);
// Camera, briefcase, medkit, syringe and radio share one path: a view-model sequence when ours and
// one sound at pitch 94 to 109.
void EV_FireCamera(event_args_t *args);
void EV_FireFiberOpticCamera(event_args_t *args);
void EV_FireShieldGun(event_args_t *args);
void EV_HolsterBlowtorch(event_args_t *args);
void EV_IdleBlowtorch(event_args_t *args);
// Sets g_iBlowTorchFiring to 2 and traces one shot of reach 36 from eye level.
void EV_FireBlowtorch(event_args_t *args);
void EV_FireLaws(event_args_t *args);
void EV_FireBriefcase(event_args_t *args);
void EV_FireMedkit(event_args_t *args);
void EV_FireSyringe(event_args_t *args);
void EV_FireRadio(event_args_t *args);
// Only plays view-model sequence 3 when ours; no sound.
void EV_FireZipline(event_args_t *args);
void EV_CreateGlass(event_args_t *args);
void EV_GrenadeExplosion(event_args_t *args);

// The blowtorch as the events last reported it: 0 holstered, 1 idle, 2 firing.
extern int g_iBlowTorchFiring;
