// The recoil parameter sets of the automatic weapons, by movement state. KickBack does
// nothing on the client (the view kick comes from the server's punch angle), so only the
// AK47's and the M249's are the game's; the others are stand-ins of our own, scaled from
// those two. The AUG and Famas share one set, the Galil and M4A1 another.
#pragma once

#include "dlls/wpn_shared/automatic_fire.h"

extern const RecoilSets kAK47Recoil;
extern const RecoilSets kAUGFamasRecoil;
extern const RecoilSets kGalilM4A1Recoil;
extern const RecoilSets kSG552Recoil;
extern const RecoilSets kM249Recoil;
extern const RecoilSets kMAC10Recoil;
extern const RecoilSets kTMPRecoil;
extern const RecoilSets kMP5NRecoil;
extern const RecoilSets kP90Recoil;
extern const RecoilSets kUMP45Recoil;
