// The fire events of the firearms: one shape for all of them, told by a row of what
// differs per weapon (the view model's sequence, the shell, the sounds, the bullets).
#include "cl_dll/cl_dll.h"
#include "cl_dll/events/ev_bullets.h"
#include "cl_dll/events/ev_common.h"
#include "cl_dll/events/ev_handlers.h"
#include "cl_dll/hud.h"
#include "cl_dll/prediction_globals.h"

namespace {

// Picks the model through ShellModel; None makes Fire skip the ejection entirely.
enum class Shell
{
	None,
	Rifle,
	Pistol,
	Shotgun
};

// How Fire turns the event into a spread: Event passes (fparam1, fparam2) as sent, Thousandths
// divides both by 1000 (25 becomes 0.025), Buckshot ignores them.
enum class Spread
{
	Event,     // the event's (fparam1, fparam2)
	Buckshot,  // 0.0725 each way
	Thousandths
};

struct Sounds
{
	const char *const *names;
	int count;
};

// One row per weapon: the function pointers let a row react to the event's flags and to globals
// such as g_bHoldingShield, while the numbers stay fixed per weapon.
struct Firearm
{
	// The view model's sequence when ours (drawn or fixed by the event), and whether the
	// muzzle flash lights.
	int (*sequence)(const event_args_t *args);
	bool (*flash)(const event_args_t *args);
	Shell shell;
	float forward, up, right;      // local shell scales, right hand
	float leftForward, leftRight;  // left hand: forward and right scales
	bool reverseLeft;              // left hand: the shell's sideways push reversed
	// Called for every shooter, not only ours, since the sound and bullets play for all.
	Sounds (*sounds)(const event_args_t *args);
	// Traces per event; Gun also derives the penetration from it.
	int shots;
	float distance;
	int bullet;
	int penetration;
	// Divides the punch in iparam1 and iparam2 before it is added to the angles.
	float angleDivisor;
	Spread spread;
};

int Random(int low, int high) { return gEngfuncs.pfnRandomLong(low, high); }

// These templates turn a fixed inclusive range or list into a plain function pointer the row can
// hold.
template <int Low, int High>
int Draw(const event_args_t *)
{
	return Random(Low, High);
}

bool Always(const event_args_t *) { return true; }

template <const char *const *Names, int Count>
Sounds Fixed(const event_args_t *)
{
	return {Names, Count};
}

// bparam1 set plays 3, otherwise 1 or 2 at random.
int LastRoundOrOneTwo(const event_args_t *args) { return args->bparam1 ? 3 : Random(1, 2); }

// With a shield the sequences run 1 to 3, otherwise 1 to 4; bparam1 picks the top one in each
// case.
int P228Sequence(const event_args_t *args)
{
	if (g_bHoldingShield)
		return args->bparam1 ? 3 : Random(1, 2);
	return args->bparam1 ? 4 : Random(1, 3);
}

// The same bparam1 also switches M4A1Sounds to kM4A1Silenced, so animation and sound stay paired.
int M4A1Sequence(const event_args_t *args) { return args->bparam1 ? Random(1, 3) : Random(8, 10); }

const char *const kAK47[] = {"weapons/ak47-1.wav", "weapons/ak47-2.wav"};
const char *const kAUG[] = {"weapons/aug-1.wav"};
const char *const kAWP[] = {"weapons/awp1.wav"};
const char *const kDEAGLE[] = {"weapons/deagle-1.wav", "weapons/deagle-2.wav"};
const char *const kFAMAS[] = {"weapons/famas-1.wav", "weapons/famas-2.wav"};
const char *const kFiveSeven[] = {"weapons/fiveseven-1.wav"};
const char *const kG3SG1[] = {"weapons/g3sg1-1.wav"};
const char *const kGALIL[] = {"weapons/galil-1.wav", "weapons/galil-2.wav"};
const char *const kGlockBurst[] = {"weapons/glock18-1.wav"};
const char *const kGlock[] = {"weapons/glock18-2.wav"};
const char *const kM249[] = {"weapons/m249-1.wav", "weapons/m249-2.wav"};
const char *const kM3[] = {"weapons/m3-1.wav"};
const char *const kM4A1Silenced[] = {"weapons/m4a1-1.wav"};
const char *const kM4A1[] = {"weapons/m4a1_unsil-1.wav", "weapons/m4a1_unsil-2.wav"};
const char *const kMAC10[] = {"weapons/mac10-1.wav"};
const char *const kMP5[] = {"weapons/mp5-1.wav", "weapons/mp5-2.wav"};
const char *const kP228[] = {"weapons/p228-1.wav"};
const char *const kP90[] = {"weapons/p90-1.wav"};
const char *const kScout[] = {"weapons/scout_fire-1.wav"};
const char *const kSG550[] = {"weapons/sg550-1.wav"};
const char *const kSG552[] = {"weapons/sg552-1.wav", "weapons/sg552-2.wav"};
const char *const kTMP[] = {"weapons/tmp-1.wav", "weapons/tmp-2.wav"};
const char *const kUMP45[] = {"weapons/ump45-1.wav"};
const char *const kUSPSilenced[] = {"weapons/usp1.wav", "weapons/usp2.wav"};
const char *const kUSP[] = {"weapons/usp_unsil-1.wav"};
const char *const kXM1014[] = {"weapons/xm1014-1.wav"};
const char *const kM60[] = {"weapons/m60-1.wav"};

Sounds M4A1Sounds(const event_args_t *args) { return args->bparam1 ? Sounds{kM4A1Silenced, 1} : Sounds{kM4A1, 2}; }

bool GlockBurst() { return (g_iWeaponFlags & WPNSTATE_GLOCK18_BURST_MODE) != 0; }

// Example: no bparam1, no shield and the burst flag set in g_iWeaponFlags give 3; with the flag
// clear, 5.
int GlockSequence(const event_args_t *args)
{
	if (args->bparam1)
		return g_bHoldingShield ? 3 : 6;
	if (g_bHoldingShield)
		return Random(1, 2);
	return GlockBurst() ? 3 : 5;
}

Sounds GlockSounds(const event_args_t *)
{
	// A shield forces the kGlock sound even in burst mode.
	return GlockBurst() && !g_bHoldingShield ? Sounds{kGlockBurst, 1} : Sounds{kGlock, 1};
}

// bparam1: the last round; bparam2: the silenced shot.
int USPSequence(const event_args_t *args)
{
	if (g_bHoldingShield)
		return args->bparam1 ? 3 : Random(1, 2);
	if (args->bparam2)
		return args->bparam1 ? 4 : Random(1, 3);
	return args->bparam1 ? 12 : Random(9, 11);
}

// The only row whose flash is not Always: it lights only for bparam2 without a shield.
bool USPFlash(const event_args_t *args) { return !g_bHoldingShield && args->bparam2; }

Sounds USPSounds(const event_args_t *args) { return args->bparam2 ? Sounds{kUSPSilenced, 2} : Sounds{kUSP, 1}; }

// Counts the array for Fixed, e.g. kAK47 gives Fixed<kAK47, 2>.
#define FIXED(list) Fixed<list, static_cast<int>(sizeof(list) / sizeof(list[0]))>

int ShellModel(Shell shell)
{
	switch (shell)
	{
	case Shell::Rifle: return g_iRShell;
	case Shell::Pistol: return g_iPShell;
	case Shell::Shotgun: return g_iShotgunShell;
	// Only reached for Shell::None, which Fire never passes.
	default: return 0;
	}
}

// The shape every firearm shares.
void Fire(event_args_t *args, const Firearm &gun)
{
	// Order: angles and basis first, then the view-model work only for ours, then shell, sound and
	// bullets for every shooter.
	const Vector angles = EV_ShotAngles(args, gun.angleDivisor);
	float forward[3], right[3], up[3];
	EV_AngleVectors(angles, forward, right, up);

	ShellScales scales = kRemoteShell;
	bool reverse = false;
	if (EV_IsOurs(args))
	{
		// Only ours counts toward the shared g_iShotsFired.
		++g_iShotsFired;
		EV_PlayViewModel(gun.sequence(args));
		if (gun.flash(args))
			EV_MuzzleFlash();
		const bool rightHanded = EV_RightHanded();
		// Example: the AK47 right-handed uses (20, -8, 10); left-handed, Gun's mirror gives (20,
		// -8, -10), the up scale being shared.
		scales = {rightHanded ? gun.forward : gun.leftForward, gun.up, rightHanded ? gun.right : gun.leftRight};
		reverse = !rightHanded && gun.reverseLeft;
	}
	if (gun.shell != Shell::None)
		EV_EjectShell(args, ShellModel(gun.shell), angles, forward, right, up, scales, reverse);

	const Sounds sounds = gun.sounds(args);
	EV_PlayGunfire(args, sounds.names, sounds.count);

	float spread[3] = {args->fparam1, args->fparam2, 0.0f};
	// Example: the Scout with fparam1 25 and fparam2 10 gets (0.025, 0.01); buckshot rows ignore
	// the event.
	if (gun.spread == Spread::Buckshot)
		spread[0] = spread[1] = 0.0725f;
	else if (gun.spread == Spread::Thousandths)
		spread[0] = args->fparam1 / 1000.0f, spread[1] = args->fparam2 / 1000.0f;
	// A side of 0 keeps the muzzle at eye level above the shooter's origin.
	EV_FireFromMuzzle(args, forward, right, up, gun.shots, spread, gun.distance, gun.bullet, gun.penetration, 0.0f);
}

// A row whose left hand mirrors the right.
constexpr Firearm Gun(int (*sequence)(const event_args_t *), Shell shell, float forward, float up, float right,
	Sounds (*sounds)(const event_args_t *), int shots, float distance, int bullet,
	float angleDivisor = 100.0f, Spread spread = Spread::Event)
{
	// Fills the row: flash Always, left forward equal to the right's, left right negated, no
	// reversal; penetration is 1 for multi-pellet rows (M3 9, XM1014 6) and 2 for single shots.
	return Firearm{sequence, Always, shell, forward, up, right, forward, -right, false,
		sounds, shots, distance, bullet, shots > 1 ? 1 : 2, angleDivisor, spread};
}

// With this divisor the punch barely moves the angles; FAMAS and GALIL use it, the other rows take
// 100.
constexpr float kFine = 10000000.0f;

const Firearm kAK47Gun = Gun(Draw<3, 5>, Shell::Rifle, 20, -8, 10, FIXED(kAK47), 1, 8192, BULLET_PLAYER_762MM);
const Firearm kAUGGun = Gun(Draw<3, 5>, Shell::Rifle, 17, -8, 14, FIXED(kAUG), 1, 8192, BULLET_PLAYER_556MM);
// Rows that differ from Gun's defaults are built by an immediately run lambda so they can stay
// const; here the AWP's penetration becomes 3.
const Firearm kAWPGun = [] {
	Firearm gun = Gun(Draw<1, 3>, Shell::None, 0, 0, 0, FIXED(kAWP), 1, 8192, BULLET_PLAYER_338MAG);
	gun.penetration = 3;
	return gun;
}();
const Firearm kDEAGLEGun =
	Gun(LastRoundOrOneTwo, Shell::Pistol, 35, -11, 16, FIXED(kDEAGLE), 1, 8192, BULLET_PLAYER_50AE);
const Firearm kFAMASGun =
	Gun(Draw<3, 5>, Shell::Rifle, 17, -8, 14, FIXED(kFAMAS), 1, 8192, BULLET_PLAYER_556MM, kFine);
const Firearm kFiveSevenGun =
	Gun(LastRoundOrOneTwo, Shell::Pistol, 36, -14, 14, FIXED(kFiveSeven), 1, 8192, BULLET_PLAYER_57MM);
// Left-handed, the shell starts 20 along forward instead of 17; the SG550 row below does the same.
const Firearm kG3SG1Gun = [] {
	Firearm gun = Gun(Draw<1, 2>, Shell::Rifle, 17, -8, 10, FIXED(kG3SG1), 1, 8192, BULLET_PLAYER_762MM);
	gun.leftForward = 20;
	return gun;
}();
const Firearm kGALILGun =
	Gun(Draw<3, 5>, Shell::Rifle, 20, -8, 10, FIXED(kGALIL), 1, 8192, BULLET_PLAYER_556MM, kFine);
const Firearm kGlockGun = Gun(GlockSequence, Shell::Pistol, 36, -14, 14, GlockSounds, 1, 4096, BULLET_PLAYER_9MM);
const Firearm kM249Gun = Gun(Draw<1, 2>, Shell::Rifle, 20, -10, 13, FIXED(kM249), 1, 8192, BULLET_PLAYER_556MM);
// Nine pellets at the buckshot spread and no shell ejected.
const Firearm kM3Gun =
	Gun(Draw<1, 2>, Shell::None, 0, 0, 0, FIXED(kM3), 9, 8192, BULLET_PLAYER_BUCKSHOT, 100.0f, Spread::Buckshot);
const Firearm kM4A1Gun = Gun(M4A1Sequence, Shell::Rifle, 20, -8, 10, M4A1Sounds, 1, 8192, BULLET_PLAYER_556MM);
const Firearm kMAC10Gun = Gun(Draw<3, 5>, Shell::Rifle, 32, -9, 11, FIXED(kMAC10), 1, 8192, BULLET_PLAYER_45ACP);
const Firearm kMP5Gun = Gun(Draw<3, 5>, Shell::Rifle, 36, -10, 11, FIXED(kMP5), 1, 8192, BULLET_PLAYER_9MM);
const Firearm kP228Gun = Gun(P228Sequence, Shell::Pistol, 36, -14, 14, FIXED(kP228), 1, 8192, BULLET_PLAYER_357SIG);
const Firearm kP90Gun = Gun(Draw<3, 5>, Shell::Rifle, 35, -16, 22, FIXED(kP90), 1, 8192, BULLET_PLAYER_57MM);
// Sends its spread in thousandths, scaled down by Fire.
const Firearm kScoutGun = Gun(Draw<1, 2>, Shell::None, 0, 0, 0, FIXED(kScout), 1, 8192, BULLET_PLAYER_762MM, 100.0f,
	Spread::Thousandths);
const Firearm kSG550Gun = [] {
	Firearm gun = Gun(Draw<1, 2>, Shell::Rifle, 17, -8, 10, FIXED(kSG550), 1, 8192, BULLET_PLAYER_556MM);
	gun.leftForward = 20;
	return gun;
}();
const Firearm kSG552Gun = Gun(Draw<3, 5>, Shell::Rifle, 20, -8, 10, FIXED(kSG552), 1, 8192, BULLET_PLAYER_556MM);
const Firearm kTMPGun = Gun(Draw<3, 5>, Shell::Pistol, 32, -6, 11, FIXED(kTMP), 1, 8192, BULLET_PLAYER_9MM);
const Firearm kUMP45Gun = Gun(Draw<3, 5>, Shell::Pistol, 34, -10, 11, FIXED(kUMP45), 1, 8192, BULLET_PLAYER_45ACP);
const Firearm kUSPGun = [] {
	Firearm gun = Gun(USPSequence, Shell::Pistol, 36, -14, 14, USPSounds, 1, 8192, BULLET_PLAYER_45ACP);
	gun.flash = USPFlash;
	return gun;
}();
// Left-handed, the M60's shell leaves to the left with its sideways push reversed.
const Firearm kM60Gun = [] {
	Firearm gun = Gun(Draw<1, 2>, Shell::Rifle, 20, -10, 13, FIXED(kM60), 1, 8192, BULLET_PLAYER_762MM);
	gun.reverseLeft = true;
	return gun;
}();
// Six pellets with penetration 1, ejecting the shotgun shell.
const Firearm kXM1014Gun = Gun(Draw<1, 2>, Shell::Shotgun, 22, -9, 11, FIXED(kXM1014), 6, 8192,
	BULLET_PLAYER_BUCKSHOT, 100.0f, Spread::Buckshot);

// The dual pistols: the timing since the previous shot picks the animation.
int EliteSequence(const event_args_t *args, bool isRight)
{
	// An iparam2 of 0 picks 13 for the right pistol and 7 for the left.
	if (args->iparam2 == 0)
		return isRight ? 13 : 7;
	const float t = args->fparam1;
	// Otherwise fparam1 falls into bands of 0.1: e.g. 0.35 gives 4, and the right pistol adds 6
	// for 10; below 0.2 gives 2.
	const int sequence = t >= 0.5f ? 6 : t >= 0.4f ? 5
		: t >= 0.3f                                ? 4
		: t >= 0.2f                                ? 3
												   : 2;
	return isRight ? sequence + 6 : sequence;
}

void EV_FireElite(event_args_t *args, bool isRight)
{
	// Unlike Fire, no punch is added: the event's angles are used as sent.
	const Vector angles(args->angles);
	float forward[3], right[3], up[3];
	EV_AngleVectors(angles, forward, right, up);

	ShellScales scales = kRemoteShell;
	if (EV_IsOurs(args))
	{
		++g_iShotsFired;
		EV_MuzzleFlash();
		EV_PlayViewModel(EliteSequence(args, isRight));
		// Our shell scales for the dual pistols, the right one starting on the left side (-16) and
		// the left one on the right; other shooters use kRemoteShell.
		scales = {35.0f, -11.0f, isRight ? -16.0f : 16.0f};
	}
	EV_EjectShell(args, g_iPShell, angles, forward, right, up, scales, false);
	static const char *const kElite[] = {"weapons/elite_fire.wav"};
	EV_PlayGunfire(args, kElite, 1);

	// The spread here comes from fparam2 and iparam1 / 100, not from the fparam pair Fire uses,
	// since fparam1 feeds EliteSequence.
	float spread[3] = {args->fparam2, args->iparam1 / 100.0f, 0.0f};
	// The muzzle moves 5 units right for the right pistol and 5 left for the left one.
	EV_FireFromMuzzle(args, forward, right, up, 1, spread, 8192, BULLET_PLAYER_9MM, 2, isRight ? 5.0f : -5.0f);
}

}  // namespace

// Each handler only passes its row to Fire; the dual pistols and the knife have their own paths.
void EV_FireAK47(event_args_t *args) { Fire(args, kAK47Gun); }
void EV_FireAUG(event_args_t *args) { Fire(args, kAUGGun); }
void EV_FireAWP(event_args_t *args) { Fire(args, kAWPGun); }
void EV_FireDEAGLE(event_args_t *args) { Fire(args, kDEAGLEGun); }
void EV_FireFAMAS(event_args_t *args) { Fire(args, kFAMASGun); }
void EV_Fire57(event_args_t *args) { Fire(args, kFiveSevenGun); }
void EV_FireG3SG1(event_args_t *args) { Fire(args, kG3SG1Gun); }
void EV_FireGALIL(event_args_t *args) { Fire(args, kGALILGun); }
void EV_Fireglock18(event_args_t *args) { Fire(args, kGlockGun); }
void EV_FireM249(event_args_t *args) { Fire(args, kM249Gun); }
void EV_FireM3(event_args_t *args) { Fire(args, kM3Gun); }
void EV_FireM4A1(event_args_t *args) { Fire(args, kM4A1Gun); }
void EV_FireMAC10(event_args_t *args) { Fire(args, kMAC10Gun); }
void EV_FireMP5(event_args_t *args) { Fire(args, kMP5Gun); }
void EV_FireP228(event_args_t *args) { Fire(args, kP228Gun); }
void EV_FireP90(event_args_t *args) { Fire(args, kP90Gun); }
void EV_FireScout(event_args_t *args) { Fire(args, kScoutGun); }
void EV_FireSG550(event_args_t *args) { Fire(args, kSG550Gun); }
void EV_FireSG552(event_args_t *args) { Fire(args, kSG552Gun); }
void EV_FireTMP(event_args_t *args) { Fire(args, kTMPGun); }
void EV_FireUMP45(event_args_t *args) { Fire(args, kUMP45Gun); }
void EV_FireUSP(event_args_t *args) { Fire(args, kUSPGun); }
void EV_FireXM1014(event_args_t *args) { Fire(args, kXM1014Gun); }
void EV_FireEliteLeft(event_args_t *args) { EV_FireElite(args, false); }
void EV_FireEliteRight(event_args_t *args) { EV_FireElite(args, true); }

void EV_FireM60(event_args_t *args) { Fire(args, kM60Gun); }

void EV_Knife(event_args_t *args)
{
	// iparam1 is played as the sequence as sent; no bullets are traced, and every shooter gets the
	// miss sound.
	if (EV_IsOurs(args))
		EV_PlayViewModel(args->iparam1);
	static const char *const kMiss[] = {"weapons/knife_miss1.wav"};
	EV_PlayGunfire(args, kMiss, 1);
}
