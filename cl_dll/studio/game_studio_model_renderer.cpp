/*
 * Draws player entities for the client. Each player gets a model chosen by team, legs posed by a
 * gait sequence under an upper body aimed through blend bytes, the weapon model merged onto the
 * hand bones, and a shadow under the chest. StudioDrawPlayer wraps _StudioDrawPlayer, which
 * refreshes frame state, checks the header and clamps sequence numbers. It then derives the yaw
 * and pitch blends, sets up and saves the bones, renders, and finally merges the weapon onto the
 * saved bones. m_pPlayerInfo is fetched before each step that needs it and cleared afterwards, and
 * all pose work goes through the shared g_pos/g_q scratch arrays.
 */
#include "cl_dll/studio/game_studio_model_renderer.h"

#include <cmath>
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/health/corpse_model.h"
#include "cl_dll/hud.h"
#include "cl_dll/player_info.h"
#include "cl_dll/studio/studio_binding.h"
#include "cl_dll/studio/studio_check.h"
#include "cl_dll/studio/studio_poses.h"
#include "pm_shared/pm_math.h"
#include <initializer_list>

// The single renderer that the engine's studio callbacks forward to.
CGameStudioModelRenderer g_StudioRenderer;

namespace {

// The shrink of kRenderFxExplode runs from this time; nothing in the game restarts it.
float g_flStartScaleTime = 0.0f;
// When nonzero, the next explode transform restarts the shrink clock at the current time and sets
// this back to 0.
int iRenderStateChanged = 0;

// Sequences that play on the whole body: no legs from the gait sequence.
bool SequenceHasNoLegs(int sequence)
{
	// Any sequence outside these ranges, negative ones included, gets its legs from the gait
	// sequence in StudioSetupBones.
	return sequence == 8 || sequence == 9 || (sequence >= 101 && sequence <= 159) ||
		(sequence >= 198 && sequence <= 207);
}

bool SameBoneName(const char *a, const char *b)
{
	// At most 32 bytes are compared, so two names that agree in their first 32 bytes count as the
	// same, and no read goes past them.
	return std::strncmp(a, b, 32) == 0;
}

// A console variable's value truncated toward zero; values no model number can have read as 0.
int Truncated(const cvar_t *var)
{
	// The negated range test also catches NaN. Example: 5.9 reads as 5, -2.7 as -2, and 1e6 or a
	// missing variable as 0.
	if (var == nullptr || !(var->value > -1000.0f && var->value < 1000.0f))
		return 0;
	return static_cast<int>(var->value);
}

bool OneOf(int n, std::initializer_list<int> allowed)
{
	for (int a : allowed)
	{
		if (n == a)
			return true;
	}
	return false;
}

float Clamped01(double value)
{
	// Example: 1.7 gives 1 and -0.2 gives 0. A NaN fails both tests and comes back unchanged.
	return static_cast<float>(value < 0.0 ? 0.0 : value > 1.0 ? 1.0
															  : value);
}

// A yaw reduced by whole turns, as the gait code keeps it.
float WholeTurnsOff(float yaw)
{
	// trunc keeps the sign, so 370 gives 10 and -370 gives -10; every result lies strictly between
	// -360 and 360.
	return yaw - std::trunc(yaw / 360.0f) * 360.0f;
}

}  // namespace

mstudioanim_t *CGameStudioModelRenderer::LookupAnimation(mstudioseqdesc_t *pseqdesc, int index)
{
	// The records for blend i start i * numbones records after the first block, one record per
	// bone.
	mstudioanim_t *panim = StudioGetAnim(m_pRenderModel, pseqdesc);
	// A null block, or an index outside 0..numblends-1, is returned as it is (the first block or
	// null) with no offset.
	if (panim == nullptr || index < 0 || index >= pseqdesc->numblends)
		return panim;
	return panim + index * m_pStudioHeader->numbones;
}

void CGameStudioModelRenderer::StudioSamplePlayerSequence(mstudioseqdesc_t *pseqdesc, float f, int blend0, int blend1,
	float pos[][3], vec4_t *q)
{
	// Only a 9-blend sequence is treated as an aim grid; any other count uses blend 0 alone.
	if (pseqdesc->numblends != 9)
	{
		StudioCalcRotations(pos, q, pseqdesc, LookupAnimation(pseqdesc, 0), f);
		return;
	}
	// A byte below 128 mixes the lower cell toward the middle one, 128 and above the
	// middle one toward the upper cell.
	const int column = blend0 < 128 ? 0 : 1;
	// Example: blend0 = 200 and blend1 = 40 give column 1, row 0 and corner 1, so cells 1, 2, 4
	// and 5 of the row-major 3 x 3 grid are read, with s0 = 146/255 and s1 = 80/255.
	const int row = blend1 < 128 ? 0 : 1;
	// A byte of 127 gives 254/255 toward the middle cell and 128 gives 2/255 away from it, so the
	// mix runs on without a jump across the middle.
	const float s0 = (blend0 < 128 ? blend0 * 2 : (blend0 - 127) * 2) / 255.0f;
	const float s1 = (blend1 < 128 ? blend1 * 2 : (blend1 - 127) * 2) / 255.0f;
	const int corner = row * 3 + column;
	StudioCalcRotations(pos, q, pseqdesc, LookupAnimation(pseqdesc, corner), f);
	StudioCalcRotations(g_pos2, g_q2, pseqdesc, LookupAnimation(pseqdesc, corner + 1), f);
	StudioCalcRotations(g_pos3, g_q3, pseqdesc, LookupAnimation(pseqdesc, corner + 3), f);
	StudioCalcRotations(g_pos4, g_q4, pseqdesc, LookupAnimation(pseqdesc, corner + 4), f);
	// Columns are mixed first: the lower row into (pos, q) and the upper row into g_pos3/g_q3. The
	// two rows are then mixed by s1, which leaves the result in the caller's arrays.
	StudioSlerpBones(q, pos, g_q2, g_pos2, s0);
	StudioSlerpBones(g_q3, g_pos3, g_q4, g_pos4, s0);
	StudioSlerpBones(q, pos, g_q3, g_pos3, s1);
}

void CGameStudioModelRenderer::StudioSetupBones()
{
	// Entities that are not players take the base class's bone setup.
	if (!m_pCurrentEntity->player)
	{
		CStudioModelRenderer::StudioSetupBones();
		return;
	}
	cl_entity_t *e = m_pCurrentEntity;
	// An out-of-range sequence is rewritten to 0 on the entity itself, not just for this draw.
	if (e->curstate.sequence < 0 || e->curstate.sequence >= m_pStudioHeader->numseq)
		e->curstate.sequence = 0;
	// Sequences are copied out: their table may start between 4-byte boundaries.
	auto seqdesc = StudioRecord<mstudioseqdesc_t>(m_pStudioHeader, m_pStudioHeader->seqindex, e->curstate.sequence);
	mstudioseqdesc_t *pseqdesc = &seqdesc;
	const float f = StudioEstimateFrame(pseqdesc);

	// Gait sequence 3 lowers the pitch blend by 26, floored at 0 (100 becomes 74, 20 becomes 0).
	// The result is also copied to the previous-sequence blend, so the crossfade below reads the
	// same value.
	if (m_pPlayerInfo != nullptr && m_pPlayerInfo->gaitsequence == 3)
	{
		const int lowered = e->curstate.blending[0] - 26;
		e->curstate.blending[0] = static_cast<byte>(lowered < 0 ? 0 : lowered);
		e->latched.prevseqblending[0] = e->curstate.blending[0];
	}
	StudioSamplePlayerSequence(pseqdesc, f, e->curstate.blending[0], e->curstate.blending[1], g_pos, g_q);

	const latchedvars_t &latched = e->latched;
	// The previous sequence fades out over 0.2 s. Example: a switch at 10.00 drawn at 10.05 gives
	// s = 1 - 0.25 = 0.75, so the pose is still three quarters the previous one.
	if (m_fDoInterp && latched.sequencetime != 0 && latched.sequencetime + 0.2f > m_clTime &&
		latched.prevsequence >= 0 && latched.prevsequence < m_pStudioHeader->numseq)
	{
		auto previous = StudioRecord<mstudioseqdesc_t>(m_pStudioHeader, m_pStudioHeader->seqindex, latched.prevsequence);
		StudioSamplePlayerSequence(&previous, latched.prevframe, latched.prevseqblending[0],
			latched.prevseqblending[1], g_pos1b, g_q1b);
		const float s = 1.0f - static_cast<float>((m_clTime - latched.sequencetime) / 0.2);
		StudioSlerpBones(g_q, g_pos, g_q1b, g_pos1b, s);
	}
	else
	{
		// Outside a crossfade the shown frame is remembered, so a later sequence change fades out
		// from this frame.
		e->latched.prevframe = f;
	}

	// m_pPlayerInfo must be set by the caller here; when it is null, the upper-body pose covers
	// the legs too.
	if (m_pPlayerInfo != nullptr && !SequenceHasNoLegs(e->curstate.sequence))
	{
		if (m_pPlayerInfo->gaitsequence < 0 || m_pPlayerInfo->gaitsequence >= m_pStudioHeader->numseq)
			m_pPlayerInfo->gaitsequence = 0;
		auto gait = StudioRecord<mstudioseqdesc_t>(m_pStudioHeader, m_pStudioHeader->seqindex, m_pPlayerInfo->gaitsequence);
		// The gait pose uses blend 0 of the gait sequence, at the frame StudioProcessGait
		// advanced.
		StudioCalcRotations(g_pos2, g_q2, &gait, StudioGetAnim(m_pRenderModel, &gait), m_pPlayerInfo->gaitframe);

		// The bones before the spine and those hanging from the pelvis are the legs.
		const auto bone = [this](int i) {
			return StudioRecord<mstudiobone_t>(m_pStudioHeader, m_pStudioHeader->boneindex, i);
		};
		// Bones are walked in index order. Copying starts on and stops at each bone named Bip01
		// Spine, which is itself never copied. It turns on again at the first bone whose parent is
		// named Bip01 Pelvis and stays on for every later bone until another spine bone.
		bool copy = true;
		for (int i = 0; i < m_pStudioHeader->numbones; ++i)
		{
			const mstudiobone_t own = bone(i);
			if (SameBoneName(own.name, "Bip01 Spine"))
			{
				copy = false;
				continue;
			}
			const bool from_pelvis = own.parent != -1 && SameBoneName(bone(own.parent).name, "Bip01 Pelvis");
			copy = copy || from_pelvis;
			if (copy)
			{
				// The gait pose replaces the sampled upper-body pose for this bone in g_pos/g_q.
				std::memcpy(g_pos[i], g_pos2[i], sizeof(g_pos[i]));
				std::memcpy(g_q[i], g_q2[i], sizeof(g_q[i]));
			}
		}
	}

	// Players are never mirrored the way the view model is.
	StudioBuildTransforms(g_pos, g_q, false, nullptr);
}

void CGameStudioModelRenderer::StudioFxTransform(cl_entity_t *ent, float transform[3][4])
{
	switch (ent->curstate.renderfx)
	{
	// StudioFxTransform runs once per root bone. On each call one roll in 50 stretches row 0 or
	// row 2 of the matrix by 1 to 1.484 per element. Only when that roll misses, a second 1-in-50
	// roll shifts the translation on one random axis by up to 10 units.
	case kRenderFxDistort:
	case kRenderFxHologram:
		if (gEngfuncs.pfnRandomLong(0, 49) == 0)
		{
			const int axis = gEngfuncs.pfnRandomLong(0, 1);
			float *row = transform[axis == 1 ? 2 : 0];
			for (int k = 0; k < 3; ++k)
				row[k] *= gEngfuncs.pfnRandomFloat(1.0f, 1.484f);
		}
		else if (gEngfuncs.pfnRandomLong(0, 49) == 0)
		{
			const float offset = gEngfuncs.pfnRandomFloat(-10.0f, 10.0f);
			transform[gEngfuncs.pfnRandomLong(0, 2)][3] += offset;
		}
		break;
	case kRenderFxExplode:
	{
		if (iRenderStateChanged)
		{
			g_flStartScaleTime = static_cast<float>(m_clTime);
			iRenderStateChanged = 0;
		}
		// Only the 3 x 3 part is scaled, so the model shrinks about its root bone's origin.
		// Elapsed 0.5 s gives 0.75, 1 s gives 0.5 and 2 s gives 0; past 2 s the scale holds at
		// 0.001.
		const float elapsed = static_cast<float>(m_clTime) - g_flStartScaleTime;
		if (elapsed > 0.0f)
		{
			const float scale = elapsed <= 2.0f ? 1.0f - elapsed * 0.5f : 0.001f;
			for (int i = 0; i < 3; ++i)
			{
				for (int j = 0; j < 3; ++j)
					transform[i][j] *= scale;
			}
		}
		break;
	}
	default:
		break;
	}
}

void CGameStudioModelRenderer::StudioPlayerBlend(mstudioseqdesc_t *pseqdesc, int *pBlend, float *pPitch)
{
	// Compared before truncating, so that no pitch a server sends is out of an int's range.
	const float scaled = *pPitch * 3.0f;
	// The negated test also sends NaN to 255. Example: pitch 5 gives scaled 15 and blend (45 - 15)
	// * 255 / 90 = 85; pitch -10 gives 212; pitch 15 or more gives 0, and -15 or less gives 255.
	// The pitch is then zeroed, so the entity's angles carry no tilt and the aim lives in the
	// blend alone.
	if (!(scaled > -45.0f))
		*pBlend = 255;
	else if (scaled >= 45.0f)
		*pBlend = 0;
	else
		*pBlend = static_cast<int>((45.0f - static_cast<int>(scaled)) * 255.0f / 90.0f);
	*pPitch = 0;
}

void CGameStudioModelRenderer::StudioEstimateGait(entity_state_t *pplayer)
{
	// Without player info there is no gait state, and m_flGaitMovement keeps its old value.
	if (m_pPlayerInfo == nullptr)
		return;
	const float dt = Clamped01(m_clTime - m_clOldTime);
	// Two cases count as no movement and leave prevgaitorigin unchanged: no elapsed time, and a
	// second draw in a frame whose renderframe _StudioDrawPlayer has already stamped.
	if (dt == 0.0f || m_pPlayerInfo->renderframe == m_nFrameCount)
	{
		m_flGaitMovement = 0;
		return;
	}

	vec3_t est;
	// Movement is the distance travelled since the last estimate; the current origin is stored for
	// the next one.
	_VectorSubtract(m_pCurrentEntity->origin, m_pPlayerInfo->prevgaitorigin, est);
	_VectorCopy(m_pCurrentEntity->origin, m_pPlayerInfo->prevgaitorigin);
	m_flGaitMovement = Length(est);
	// Anything below 5 units per second counts as standing: 0.04 units in 0.01 s is 4 units/s and
	// is dropped.
	if (m_flGaitMovement / dt < 5.0f)
	{
		m_flGaitMovement = 0;
		est[0] = est[1] = 0;
	}

	if (est[0] == 0 && est[1] == 0)
	{
		// Standing: the legs turn toward the body's facing.
		float diff = WholeTurnsOff(m_pCurrentEntity->angles[YAW] - m_pPlayerInfo->gaityaw);
		// The gap is folded into -180..180 and then closed by a share of it. At dt 0.05 the share
		// is 0.2, so a 90-degree gap turns the legs 18 degrees this frame. From dt 0.25 on, the
		// share is dt itself.
		if (diff > 180.0f)
			diff -= 360.0f;
		if (diff < -180.0f)
			diff += 360.0f;
		diff *= dt < 0.25f ? dt * 4.0f : dt;
		m_pPlayerInfo->gaityaw = WholeTurnsOff(m_pPlayerInfo->gaityaw + diff);
		m_flGaitMovement = 0;
	}
	else
	{
		// While moving, the legs face the direction of travel: atan2 of the horizontal movement,
		// in degrees.
		float yaw = static_cast<float>(std::atan2(est[1], est[0]) * 180.0 / M_PI);
		m_pPlayerInfo->gaityaw = yaw > 180.0f ? 180.0f : yaw < -180.0f ? -180.0f
																	   : yaw;
	}
}

void CGameStudioModelRenderer::CalculateYawBlend(entity_state_t *pplayer)
{
	// The gait estimate runs first, so the blend is measured against this frame's leg yaw.
	StudioEstimateGait(pplayer);
	if (m_pPlayerInfo == nullptr)
		return;
	// fmod keeps the sign, so the difference is then folded into -180..180.
	float yaw = std::fmod(m_pCurrentEntity->angles[YAW] - m_pPlayerInfo->gaityaw, 360.0f);
	if (yaw < -180.0f)
		yaw += 360.0f;
	else if (yaw > 180.0f)
		yaw -= 360.0f;

	// Turned too far from the legs: the legs face the other way and run backwards.
	if (yaw > 120.0f)
	{
		m_pPlayerInfo->gaityaw -= 180.0f;
		m_flGaitMovement = -m_flGaitMovement;
		yaw -= 180.0f;
	}
	else if (yaw < -120.0f)
	{
		m_pPlayerInfo->gaityaw += 180.0f;
		m_flGaitMovement = -m_flGaitMovement;
		yaw += 180.0f;
	}

	// The yaw is mapped onto 0..255 in reverse. Yaw 0 gives b = 127 and blend 128, and 45 gives
	// 64. Yaw 90 or more gives 0, while -90 or less and NaN give 255.
	const float b = yaw / 90.0f * 128.0f + 127.0f;
	int blend;
	if (std::isnan(b) || b < 0.0f)
		blend = 255;
	else if (b >= 255.0f)
		blend = 0;
	else
		blend = static_cast<int>(255.0f - b);
	// The same byte goes into the current, previous and previous-sequence slots, so neither
	// interpolation nor the crossfade blends toward an older value.
	m_pCurrentEntity->curstate.blending[0] = static_cast<byte>(blend);
	m_pCurrentEntity->latched.prevblending[0] = static_cast<byte>(blend);
	m_pCurrentEntity->latched.prevseqblending[0] = static_cast<byte>(blend);

	// The whole model turns to the legs' yaw, with 360 added when that yaw is negative; the blend
	// carries the upper body's aim. StudioSetUpTransform builds from these angles, and the gait
	// path in _StudioDrawPlayer puts the old angles back afterwards.
	float root = m_pPlayerInfo->gaityaw;
	if (root < 0)
		root += 360.0f;
	m_pCurrentEntity->angles[YAW] = root;
	m_pCurrentEntity->latched.prevangles[YAW] = root;
}

void CGameStudioModelRenderer::CalculatePitchBlend(entity_state_t *pplayer)
{
	// StudioPlayerBlend always writes the blend and zeroes the entity's pitch. The zero is copied
	// to the previous angles so interpolation does not swing the pitch back.
	int blend = 0;
	auto seqdesc =
		StudioRecord<mstudioseqdesc_t>(m_pStudioHeader, m_pStudioHeader->seqindex, m_pCurrentEntity->curstate.sequence);
	StudioPlayerBlend(&seqdesc, &blend, &m_pCurrentEntity->angles[PITCH]);
	m_pCurrentEntity->latched.prevangles[PITCH] = m_pCurrentEntity->angles[PITCH];
	m_pCurrentEntity->curstate.blending[1] = static_cast<byte>(blend);
	m_pCurrentEntity->latched.prevblending[1] = static_cast<byte>(blend);
	m_pCurrentEntity->latched.prevseqblending[1] = static_cast<byte>(blend);
}

void CGameStudioModelRenderer::StudioProcessGait(entity_state_t *pplayer)
{
	// Yaw goes before pitch. The gait estimate inside the yaw step must run before the frame
	// advance below, because that advance reads m_flGaitMovement.
	CalculateYawBlend(pplayer);
	CalculatePitchBlend(pplayer);
	if (m_pPlayerInfo == nullptr)
		return;

	const float dt = Clamped01(m_clTime - m_clOldTime);
	// _StudioDrawPlayer has already clamped pplayer->gaitsequence to the model's range.
	const auto gaitdesc = StudioRecord<mstudioseqdesc_t>(m_pStudioHeader, m_pStudioHeader->seqindex, pplayer->gaitsequence);
	const mstudioseqdesc_t *gait = &gaitdesc;
	float &frame = m_pPlayerInfo->gaitframe;
	// With linear movement the legs step by distance: a gait covering 100 units over 20 frames
	// advances 1 frame when the player moves 5 units. Without it, the frame advances by fps * dt *
	// framerate.
	if (gait->linearmovement[0] > 0)
		frame += m_flGaitMovement / gait->linearmovement[0] * gait->numframes;
	else
		frame += gait->fps * dt * m_pCurrentEntity->curstate.framerate;
	// The frame wraps into 0..numframes: frame 23 of 20 becomes 3, and -2 becomes 18.
	frame = frame - std::trunc(frame / gait->numframes) * gait->numframes;
	if (frame < 0)
		frame += gait->numframes;
}

model_t *CGameStudioModelRenderer::StudioPlayerModel(entity_state_t *pplayer)
{
	// The engine picks the model when cl_minmodels is off or missing, or when the number is above
	// MAX_PLAYERS.
	if (gHUD.cl_minmodels == nullptr || gHUD.cl_minmodels->value == 0 || pplayer->number > MAX_PLAYERS)
		return IEngineStudio.SetupPlayerModel(m_nPlayerIndex);

	const extra_player_info_t &extra = g_PlayerExtraInfo[pplayer->number];
	int n;
	// The variable's number is kept only if it is one of the team's listed indices into
	// sPlayerModelFiles; otherwise the team's first index is used. Example: cl_min_t 5.7 reads as
	// 5 and is kept, while 3 falls back to 1.
	if (extra.teamnumber == 1)
	{
		n = Truncated(gHUD.cl_min_t);
		if (gHUD.cl_min_t == nullptr || !OneOf(n, {1, 5, 6, 8, 11}))
			n = 1;
	}
	else if (extra.teamnumber == 2)
	{
		n = Truncated(gHUD.cl_min_ct);
		// A VIP on team 2 always gets index 3, whatever cl_min_ct holds.
		if (extra.vip)
			n = 3;
		else if (gHUD.cl_min_ct == nullptr || !OneOf(n, {2, 4, 7, 9, 10}))
			n = 2;
	}
	else
	{
		// Spectators and the unassigned have no team model: the plain path's.
		return IEngineStudio.SetupPlayerModel(m_nPlayerIndex);
	}
	// A null result is caught by StudioCheckedHeader, and the draw then returns 0.
	return gEngfuncs.CL_LoadModel(sPlayerModelFiles[n], nullptr);
}

int CGameStudioModelRenderer::StudioDrawPlayer(int flags, entity_state_t *pplayer)
{
	// m_pplayer points at the state only for the duration of this draw.
	m_pplayer = pplayer;
	const int result = _StudioDrawPlayer(flags, pplayer);

	// The shadow sits under the translation column of the cached bone named Bip01 Spine3; a model
	// without that bone casts none.
	if (m_pCvarShadows != nullptr && m_pCvarShadows->value != 0)
	{
		for (int i = 0; i < m_nCachedBones; ++i)
		{
			if (SameBoneName(m_nCachedBoneNames[i], "Bip01 Spine3"))
			{
				const float *matrix[3] = {m_rgCachedBoneTransform[i][0], m_rgCachedBoneTransform[i][1],
					m_rgCachedBoneTransform[i][2]};
				StudioDrawShadow(Vector(matrix[0][3], matrix[1][3], matrix[2][3]), 20.0f);
				break;
			}
		}
	}

	m_pplayer = nullptr;
	return result;
}

int CGameStudioModelRenderer::_StudioDrawPlayer(int flags, entity_state_t *pplayer)
{
	// The frame count, times, view and current entity must be refreshed before anything below
	// reads them.
	StudioRefreshFrame();
	if (m_pCurrentEntity == nullptr || pplayer == nullptr)
		return 0;
	// Entity numbers are 1-based, while the engine's player tables are 0-based and end at
	// GetMaxClients.
	m_nPlayerIndex = pplayer->number - 1;
	if (m_nPlayerIndex < 0 || m_nPlayerIndex >= gEngfuncs.GetMaxClients())
		return 0;

	m_pRenderModel = StudioPlayerModel(pplayer);
	m_pStudioHeader = StudioCheckedHeader(m_pRenderModel);
	if (m_pStudioHeader == nullptr)
		return 0;
	// The player's header is kept so it can be put back after the weapon's header replaces it.
	studiohdr_t *player_header = m_pStudioHeader;
	IEngineStudio.StudioSetHeader(m_pStudioHeader);
	IEngineStudio.SetRenderModel(m_pRenderModel);

	cl_entity_t *e = m_pCurrentEntity;
	const int numseq = m_pStudioHeader->numseq;
	// All four sequence numbers, on the entity and on the state, are clamped before any of them
	// indexes the sequence table.
	for (int *sequence : {&e->curstate.sequence, &pplayer->sequence, &e->curstate.gaitsequence, &pplayer->gaitsequence})
	{
		if (*sequence < 0 || *sequence >= numseq)
			*sequence = 0;
	}

	// The angles are saved because the gait code rewrites yaw and pitch. The transform is built
	// from the rewritten angles, and then the entity gets its own angles back.
	if (pplayer->gaitsequence)
	{
		vec3_t angles;
		_VectorCopy(e->angles, angles);
		m_pPlayerInfo = IEngineStudio.PlayerInfo(m_nPlayerIndex);
		StudioProcessGait(pplayer);
		// StudioSetupBones reads the gait sequence from the player info, so it is recorded there.
		if (m_pPlayerInfo != nullptr)
			m_pPlayerInfo->gaitsequence = pplayer->gaitsequence;
		m_pPlayerInfo = nullptr;
		StudioSetUpTransform(0);
		_VectorCopy(angles, e->angles);
	}
	else
	{
		// Without gait, every controller is set to 127 for both now and before. Player info
		// records gait 0, so StudioSetupBones takes the legs from sequence 0.
		for (int i = 0; i < 4; ++i)
			e->curstate.controller[i] = e->latched.prevcontroller[i] = 127;
		m_pPlayerInfo = IEngineStudio.PlayerInfo(m_nPlayerIndex);
		CalculatePitchBlend(pplayer);
		CalculateYawBlend(pplayer);
		if (m_pPlayerInfo != nullptr)
			m_pPlayerInfo->gaitsequence = 0;
		StudioSetUpTransform(0);
	}

	// The model is counted as drawn before the body-part check, and a model with no body parts
	// ends here.
	if (flags & STUDIODRAW_RENDER)
	{
		(*m_pModelsDrawn)++;
		(*m_pStudioModelCount)++;
		if (m_pStudioHeader->numbodyparts == 0)
			return 1;
	}

	// Player info is needed for the gait legs. The renderframe stamp makes StudioEstimateGait
	// ignore further draws in this frame, and StudioSaveBones caches the pose for the weapon merge
	// and the shadow.
	m_pPlayerInfo = IEngineStudio.PlayerInfo(m_nPlayerIndex);
	StudioSetupBones();
	StudioSaveBones();
	if (m_pPlayerInfo != nullptr)
		m_pPlayerInfo->renderframe = m_nFrameCount;
	m_pPlayerInfo = nullptr;

	if (flags & STUDIODRAW_EVENTS)
	{
		// Attachments and events come from the player's bones, unless this pass also renders a
		// weapon that has attachments; in that case the weapon branch computes them.
		if (!(flags & STUDIODRAW_RENDER) || !pplayer->weaponmodel || !WeaponHasAttachments(pplayer, StudioFrame{m_nFrameCount, m_clTime}))
		{
			StudioCalcAttachments();
			IEngineStudio.StudioClientEvents();
			StudioCopyAttachmentsToEngine();
		}
		// An events-only pass stops here.
		if (!(flags & STUDIODRAW_RENDER))
			return 1;
	}
	else if (!(flags & STUDIODRAW_RENDER))
	{
		return 1;
	}

	alight_t lighting;
	vec3_t dir;
	// Lighting is computed once and reused for the weapon. plightvec points at dir, which stays
	// alive until the weapon is rendered.
	StudioLightEntity(&lighting, dir);

	m_pPlayerInfo = IEngineStudio.PlayerInfo(m_nPlayerIndex);
	if (m_pPlayerInfo != nullptr)
	{
		// Colours are clamped to 0..360: 400 becomes 360 and -5 becomes 0.
		m_nTopColor = m_pPlayerInfo->topcolor < 0 ? 0 : m_pPlayerInfo->topcolor > 360 ? 360
																					  : m_pPlayerInfo->topcolor;
		m_nBottomColor =
			m_pPlayerInfo->bottomcolor < 0 ? 0 : m_pPlayerInfo->bottomcolor > 360 ? 360
																				  : m_pPlayerInfo->bottomcolor;
	}
	IEngineStudio.StudioSetRemapColors(m_nTopColor, m_nBottomColor);
	StudioRenderModel();
	m_pPlayerInfo = nullptr;

	if (pplayer->weaponmodel)
	{
		// The entity is copied whole because the weapon pass works on it. Only the weapon's
		// attachments survive, and only for an entity with a positive index.
		cl_entity_t saveent = *e;
		model_t *weapon = IEngineStudio.GetModelByIndex(pplayer->weaponmodel);
		// A weapon that fails its check ends the draw with 0, after the player has already been
		// rendered and with the player's header restored.
		m_pStudioHeader = StudioCheckedHeader(weapon);
		if (m_pStudioHeader == nullptr)
		{
			m_pStudioHeader = player_header;
			IEngineStudio.StudioSetHeader(player_header);
			return 0;
		}
		IEngineStudio.StudioSetHeader(m_pStudioHeader);
		// The weapon's bones that share a name with a player bone take the transforms
		// StudioSaveBones cached above.
		StudioMergeBones(weapon);
		IEngineStudio.StudioSetupLighting(&lighting);
		StudioRenderModel();
		StudioCalcAttachments();
		if (e->index > 0)
			std::memcpy(saveent.attachment, e->attachment, sizeof(saveent.attachment));
		*e = saveent;
		m_pStudioHeader = player_header;
		IEngineStudio.StudioSetHeader(player_header);
		if (flags & STUDIODRAW_EVENTS)
			IEngineStudio.StudioClientEvents();
	}
	return 1;
}

int WeaponHasAttachments(entity_state_t *pplayer, const StudioFrame &frame)
{
	// A null state, model or extradata, or a refused header, all read as no attachments.
	if (pplayer == nullptr)
		return 0;
	model_t *weapon = IEngineStudio.GetModelByIndex(pplayer->weaponmodel);
	if (weapon == nullptr)
		return 0;
	const auto *header = static_cast<const studiohdr_t *>(IEngineStudio.Mod_Extradata(weapon));
	if (header == nullptr || !StudioModelIsSound(weapon, header, frame))
		return 0;
	return header->numattachments != 0;
}
