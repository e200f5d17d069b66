/*
 * Renders studio models for the engine's draw callbacks. Each draw refreshes frame state, checks
 * the model's header and builds the root transform. It then poses every bone from its sequence,
 * with blends and a 0.2 s crossfade from the previous sequence, and writes bone and light matrices
 * into arrays the engine owns. Those matrices are cached, after which attachments and events fire
 * and the body parts render through the hardware or software path. Per-draw state lives in members
 * (current entity, header, render model) and in the g_pos/g_q scratch arrays. Init must run after
 * the engine table is copied, StudioSetUpTransform before bones are built, and StudioSaveBones
 * before an attached model merges onto them.
 */
#include "cl_dll/studio/studio_model_renderer.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <strings.h>

#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "cl_dll/prediction_globals.h"
#include "cl_dll/studio/studio_binding.h"
#include "cl_dll/studio/studio_check.h"
#include "cl_dll/studio/studio_poses.h"
#include "public/float_to_int.h"
#include "public/studio_runs.h"
#include "cl_dll/studio/studio_util.h"
#include "engine/event_api.h"
#include "engine/player_move.h"
#include "engine/triangleapi.h"
#include "pm_shared/pm_math.h"

namespace {

constexpr int kMoveTypeFollow = 12;  // an attached model

void VectorCopy(const float *in, float *out)
{
	_VectorCopy(in, out);
}

// Column 3 of a 3 x 4 matrix holds its translation.
void SetTranslation(float (*matrix)[4], const float *origin)
{
	for (int i = 0; i < 3; ++i)
		matrix[i][3] = origin[i];
}

}  // namespace

// Interpolation and gait estimation start on, and every pointer stays null until Init or a draw
// sets it.
CStudioModelRenderer::CStudioModelRenderer()
	: m_clTime(0), m_clOldTime(0), m_fDoInterp(1), m_iShadowSprite(0), m_fGaitEstimation(1), m_nFrameCount(0),
	  m_pCvarHiModels(nullptr), m_pCvarDeveloper(nullptr), m_pCvarDrawEntities(nullptr), m_pCvarShadows(nullptr),
	  m_pCurrentEntity(nullptr), m_pRenderModel(nullptr), m_pPlayerInfo(nullptr), m_nPlayerIndex(0),
	  m_flGaitMovement(0), m_pStudioHeader(nullptr), m_pBodyPart(nullptr), m_pSubModel(nullptr), m_nTopColor(0),
	  m_nBottomColor(0), m_pChromeSprite(nullptr), m_nCachedBones(0), m_nCachedBoneNames(),
	  m_rgCachedBoneTransform(), m_rgCachedLightTransform(), m_fSoftwareXScale(0), m_fSoftwareYScale(0), m_vUp(),
	  m_vRight(), m_vNormal(), m_vRenderOrigin(), m_pStudioModelCount(nullptr), m_pModelsDrawn(nullptr),
	  m_protationmatrix(nullptr), m_paliastransform(nullptr), m_pbonetransform(nullptr), m_plighttransform(nullptr),
	  m_pplayer(nullptr), m_pAnimEnd(nullptr), m_nAnimFrames(0), m_pAnimModel(nullptr)
{
}

CStudioModelRenderer::~CStudioModelRenderer() = default;

// Needs IEngineStudio filled in first. The four transform pointers address the engine's own
// matrices, so every bone built later is written straight into them.
void CStudioModelRenderer::Init()
{
	m_pCvarHiModels = IEngineStudio.GetCvar("cl_himodels");
	m_pCvarDeveloper = IEngineStudio.GetCvar("developer");
	m_pCvarDrawEntities = IEngineStudio.GetCvar("r_drawentities");
	// cl_shadows is registered here with default 1 and archived; the other variables are only
	// looked up and may be null.
	m_pCvarShadows = gEngfuncs.pfnRegisterVariable("cl_shadows", "1", FCVAR_ARCHIVE);
	m_pChromeSprite = IEngineStudio.GetChromeSprite();
	IEngineStudio.GetModelCounters(&m_pStudioModelCount, &m_pModelsDrawn);
	m_pbonetransform = reinterpret_cast<float(*)[MAXSTUDIOBONES][3][4]>(IEngineStudio.StudioGetBoneTransform());
	m_plighttransform = reinterpret_cast<float(*)[MAXSTUDIOBONES][3][4]>(IEngineStudio.StudioGetLightTransform());
	m_paliastransform = reinterpret_cast<float(*)[3][4]>(IEngineStudio.StudioGetAliasTransform());
	m_protationmatrix = reinterpret_cast<float(*)[3][4]>(IEngineStudio.StudioGetRotationMatrix());
}

void CStudioModelRenderer::StudioRefreshFrame()
{
	// Every draw starts here: the current entity, frame count, times, view vectors and software
	// scale all come fresh from the engine.
	m_pCurrentEntity = IEngineStudio.GetCurrentEntity();
	IEngineStudio.GetTimes(&m_nFrameCount, &m_clTime, &m_clOldTime);
	IEngineStudio.GetViewInfo(m_vRenderOrigin, m_vUp, m_vRight, m_vNormal);
	IEngineStudio.GetAliasScale(&m_fSoftwareXScale, &m_fSoftwareYScale);
}

studiohdr_t *CStudioModelRenderer::StudioCheckedHeader(model_t *model)
{
	if (model == nullptr)
		return nullptr;
	auto *header = static_cast<studiohdr_t *>(IEngineStudio.Mod_Extradata(model));
	// The verdict is keyed by this frame, so a record reloaded with another file between frames is
	// checked again.
	if (header == nullptr || !StudioModelIsSound(model, header, StudioFrame{m_nFrameCount, m_clTime}))
		return nullptr;
	// Without a sequence there is no pose: sequence 0 would lie past the empty table.
	return header->numseq > 0 ? header : nullptr;
}

void CStudioModelRenderer::StudioLightEntity(alight_t *lighting, float *direction)
{
	// plightvec points into the caller's array, which must stay alive until the model is rendered.
	lighting->plightvec = direction;
	IEngineStudio.StudioDynamicLight(m_pCurrentEntity, lighting);
	IEngineStudio.StudioEntityLight(lighting);
	IEngineStudio.StudioSetupLighting(lighting);
}

void CStudioModelRenderer::StudioCopyAttachmentsToEngine()
{
	// Nothing is copied for an entity without a positive index, or when the current entity is the
	// engine's own record.
	if (m_pCurrentEntity->index <= 0)
		return;
	cl_entity_t *engine_entity = gEngfuncs.GetEntityByIndex(m_pCurrentEntity->index);
	if (engine_entity != nullptr && engine_entity != m_pCurrentEntity)
		std::memcpy(engine_entity->attachment, m_pCurrentEntity->attachment, sizeof(m_pCurrentEntity->attachment));
}

int CStudioModelRenderer::StudioDrawModel(int flags)
{
	StudioRefreshFrame();
	if (m_pCurrentEntity == nullptr)
		return 0;

	// renderamt carries the dead player's number, 1..GetMaxClients. That player's state is redrawn
	// at this entity's origin and angles, without weapon or gait. Movetype 0 makes the stored
	// angles apply, and interpolation is off for this draw only.
	if (m_pCurrentEntity->curstate.renderfx == kRenderFxDeadPlayer)
	{
		const int number = m_pCurrentEntity->curstate.renderamt;
		if (number < 1 || number > gEngfuncs.GetMaxClients())
			return 0;
		const entity_state_t *state = IEngineStudio.GetPlayerState(number - 1);
		if (state == nullptr)
			return 0;
		entity_state_t deadplayer = *state;
		deadplayer.number = number;
		VectorCopy(m_pCurrentEntity->curstate.origin, deadplayer.origin);
		VectorCopy(m_pCurrentEntity->curstate.angles, deadplayer.angles);
		deadplayer.weaponmodel = 0;
		deadplayer.gaitsequence = 0;
		deadplayer.movetype = 0;
		const int save_interp = m_fDoInterp;
		m_fDoInterp = 0;
		const int result = StudioDrawPlayer(flags, &deadplayer);
		m_fDoInterp = save_interp;
		return result;
	}

	m_pRenderModel = m_pCurrentEntity->model;
	m_pStudioHeader = StudioCheckedHeader(m_pRenderModel);
	if (m_pStudioHeader == nullptr)
		return 0;
	IEngineStudio.StudioSetHeader(m_pStudioHeader);
	IEngineStudio.SetRenderModel(m_pRenderModel);
	StudioSetUpTransform(0);

	if (flags & STUDIODRAW_RENDER)
	{
		// Bounding-box culling happens only on a rendering pass, before the models are counted.
		if (!IEngineStudio.StudioCheckBBox())
			return 0;
		(*m_pModelsDrawn)++;
		(*m_pStudioModelCount)++;
		if (m_pStudioHeader->numbodyparts == 0)
			return 1;
	}

	// The shield and the knife are held in the other hand: the view model is mirrored the
	// other way while they are drawn, and the variable keeps its exact value.
	bool flipped = false;
	float saved_righthand = 0.0f;
	if (m_pCurrentEntity == gEngfuncs.GetViewModel() && gHUD.cl_righthand != nullptr &&
		(std::strstr(m_pStudioHeader->name, "shield") != nullptr || g_bHoldingKnife) &&
		gHUD.GetGameType() != 1)
	{
		saved_righthand = gHUD.cl_righthand->value;
		// A value that truncates to 0 counts as left-handed.
		gHUD.cl_righthand->value = std::fabs(saved_righthand) < 1.0f ? 1.0f : 0.0f;
		// No return lies between here and the restore at the end, so the variable always gets its
		// value back.
		flipped = true;
	}

	// A following model takes the bones of the model drawn just before it, as cached by that
	// model's StudioSaveBones.
	if (m_pCurrentEntity->curstate.movetype == kMoveTypeFollow)
		StudioMergeBones(m_pRenderModel);
	else
		StudioSetupBones();
	// Caching every pose lets whatever follows this model merge onto it.
	StudioSaveBones();

	if (flags & STUDIODRAW_EVENTS)
	{
		StudioCalcAttachments();
		IEngineStudio.StudioClientEvents();
		StudioCopyAttachmentsToEngine();
	}

	if (flags & STUDIODRAW_RENDER)
	{
		alight_t lighting;
		vec3_t dir;
		StudioLightEntity(&lighting, dir);
		// colormap packs the top colour in the low byte and the bottom colour in the next: 0x3A7F
		// gives top 127 and bottom 58.
		m_nTopColor = m_pCurrentEntity->curstate.colormap & 0xFF;
		m_nBottomColor = (m_pCurrentEntity->curstate.colormap & 0xFF00) >> 8;
		IEngineStudio.StudioSetRemapColors(m_nTopColor, m_nBottomColor);
		StudioRenderModel();
	}

	if (flipped)
		gHUD.cl_righthand->value = saved_righthand;
	return 1;
}

int CStudioModelRenderer::StudioDrawPlayer(int flags, entity_state_t *pplayer)
{
	// The base renderer draws no players and reports 0.
	return 0;
}

void CStudioModelRenderer::StudioSetUpTransform(int trivial_accept)
{
	vec3_t modelpos, angles;
	VectorCopy(m_pCurrentEntity->origin, modelpos);
	VectorCopy(m_pCurrentEntity->curstate.angles, angles);
	// A moving entity uses its interpolated angles; one with movetype 0 keeps the state's angles.
	if (m_pCurrentEntity->curstate.movetype != 0)
		VectorCopy(m_pCurrentEntity->angles, angles);
	angles[PITCH] = -angles[PITCH];
	AngleMatrix(angles, *m_protationmatrix);

	// In software the alias transform maps model space into view space. Its rows are right,
	// inverted up and forward, multiplied by the model matrix with its origin taken relative to
	// the view origin.
	if (!IEngineStudio.IsHardware())
	{
		float viewmatrix[3][4] = {};
		VectorCopy(m_vRight, viewmatrix[0]);
		VectorCopy(m_vUp, viewmatrix[1]);
		VectorInverse(viewmatrix[1]);
		VectorCopy(m_vNormal, viewmatrix[2]);
		for (int i = 0; i < 3; ++i)
			(*m_protationmatrix)[i][3] = modelpos[i] - m_vRenderOrigin[i];
		ConcatTransforms(viewmatrix, *m_protationmatrix, *m_paliastransform);
	}
	// The rotation matrix gets the world position back after the software path wrote a
	// view-relative one into it.
	SetTranslation(*m_protationmatrix, modelpos);
}

float CStudioModelRenderer::StudioEstimateInterpolant()
{
	// Example: animtime 10.00 drawn at 10.05 gives 0.5. The result is capped at 2, and 1 is
	// returned when interpolation is off or animtime has not moved 0.01 past the previous one.
	if (!m_fDoInterp)
		return 1.0f;
	if (m_pCurrentEntity->curstate.animtime < m_pCurrentEntity->latched.prevanimtime + 0.01f)
		return 1.0f;
	float dadt = static_cast<float>((m_clTime - m_pCurrentEntity->curstate.animtime) / 0.1);
	if (dadt > 2.0f)
		dadt = 2.0f;
	return dadt;
}

float CStudioModelRenderer::StudioEstimateFrame(mstudioseqdesc_t *pseqdesc)
{
	// The rates and the frame are the server's and the model file's: a term that is not finite
	// holds the animation still, as a zero rate would.
	auto finite = [](double value) { return std::isfinite(value) ? value : 0.0; };
	double dfdt = 0;
	// Example: frame byte 128 on an 11-frame sequence gives 128 * 10 / 256 = 5. Drawn 0.3 s later
	// at framerate 1 and 10 fps, 3 frames are added, giving 8.
	if (m_fDoInterp && m_clTime >= m_pCurrentEntity->curstate.animtime)
		dfdt = finite(
			(m_clTime - m_pCurrentEntity->curstate.animtime) * m_pCurrentEntity->curstate.framerate * pseqdesc->fps);

	double f = 0;
	if (pseqdesc->numframes > 1)
		f = finite((m_pCurrentEntity->curstate.frame * (pseqdesc->numframes - 1)) / 256.0);
	f = finite(f + dfdt);

	// Looping sequences wrap over numframes - 1: on an 11-frame sequence, 12 becomes 2 and -3
	// becomes 7. Others clamp to 0..numframes - 1.001, so the truncated frame stays below the last
	// one.
	if (pseqdesc->flags & STUDIOSEQ_LOOPING)
	{
		// fmod is the truncated quotient's remainder computed exactly, for any finite f.
		if (pseqdesc->numframes > 1)
			f = std::fmod(f, pseqdesc->numframes - 1.0);
		if (f < 0)
			f += (pseqdesc->numframes - 1);
	}
	else
	{
		if (f >= pseqdesc->numframes - 1.001)
			f = pseqdesc->numframes - 1.001;
		if (f < 0.0)
			f = 0.0;
	}
	// A one-frame loop keeps its speed term unreduced, held inside float's range.
	return static_cast<float>(std::fmin(std::fmax(f, -FLT_MAX), FLT_MAX));
}

void CStudioModelRenderer::StudioFxTransform(cl_entity_t *ent, float transform[3][4]) {}

mstudioanim_t *CStudioModelRenderer::StudioGetAnim(model_t *pSubModel, mstudioseqdesc_t *pseqdesc)
{
	// The model is recorded so StudioAnimDataEnd can find the cache this block came from.
	m_pAnimModel = pSubModel;
	// Group 0 animations sit inside the main file at animindex.
	if (pseqdesc->seqgroup == 0)
		return StudioAt<mstudioanim_t>(m_pStudioHeader, pseqdesc->animindex);

	// Groups above 0 live in files of their own, kept in the engine's cache through an
	// array of 16 entries hung on the model.
	if (pSubModel == nullptr)
		return nullptr;
	// The model's submodels field holds the group cache array, which is allocated zeroed the first
	// time it is needed.
	auto *cache = reinterpret_cast<cache_user_t *>(pSubModel->submodels);
	if (cache == nullptr)
	{
		cache = static_cast<cache_user_t *>(IEngineStudio.Mem_Calloc(MAXSTUDIOGROUPS, sizeof(cache_user_t)));
		if (cache == nullptr)
			return nullptr;
		pSubModel->submodels = reinterpret_cast<dmodel_t *>(cache);
	}
	const auto group = StudioRecord<mstudioseqgroup_t>(m_pStudioHeader, m_pStudioHeader->seqgroupindex, pseqdesc->seqgroup);
	cache_user_t *entry = &cache[pseqdesc->seqgroup];
	// A group that is not in the engine's cache is loaded now.
	if (IEngineStudio.Cache_Check(entry) == nullptr)
	{
		char name[sizeof(group.name) + 1] = {};
		std::memcpy(name, group.name, sizeof(group.name));
		gEngfuncs.Con_DPrintf("loading %s\n", name);
		IEngineStudio.LoadCacheFile(name, entry);
	}
	const auto *data = static_cast<const studioseqhdr_t *>(entry->data);
	// The loaded file must hold its own header plus all numblends * numbones records starting at
	// animindex. The product is widened so a large count cannot wrap.
	if (data == nullptr || data->length < static_cast<int>(sizeof(studioseqhdr_t)) ||
		!StudioRecordsInside(pseqdesc->animindex, static_cast<long long>(pseqdesc->numblends) * m_pStudioHeader->numbones,
			sizeof(mstudioanim_t), data->length))
		return nullptr;
	return reinterpret_cast<mstudioanim_t *>(reinterpret_cast<byte *>(entry->data) + pseqdesc->animindex);
}

const byte *CStudioModelRenderer::StudioAnimDataEnd(const mstudioanim_t *panim) const
{
	// Returns the end of whichever buffer holds panim: the main file first, then a loaded group of
	// the animation's model or of the render model. Returns null if none holds it. Channel reads
	// are bounded by this end.
	const auto *p = reinterpret_cast<const byte *>(panim);
	const auto *header = reinterpret_cast<const byte *>(m_pStudioHeader);
	if (p >= header && p < header + m_pStudioHeader->length)
		return header + m_pStudioHeader->length;
	for (const model_t *model : {m_pAnimModel, m_pRenderModel})
	{
		const auto *cache = model != nullptr ? reinterpret_cast<const cache_user_t *>(model->submodels) : nullptr;
		if (cache == nullptr)
			continue;
		for (int g = 1; g < MAXSTUDIOGROUPS; ++g)
		{
			const auto *data = static_cast<const byte *>(cache[g].data);
			if (data == nullptr)
				continue;
			const int length = reinterpret_cast<const studioseqhdr_t *>(data)->length;
			if (p >= data && p < data + length)
				return data + length;
		}
	}
	return nullptr;
}

void CStudioModelRenderer::StudioCalcBoneAdj(float dadt, float *adj, const byte *pcontroller1,
	const byte *pcontroller2, byte mouthopen)
{
	// Each controller j fills adj[j]. Its index picks which of the four controller bytes it reads;
	// any index above 3 reads the mouth instead.
	for (int j = 0; j < m_pStudioHeader->numbonecontrollers; ++j)
	{
		const auto c = StudioRecord<mstudiobonecontroller_t>(m_pStudioHeader, m_pStudioHeader->bonecontrollerindex, j);
		const int i = c.index;
		float value;
		if (i > 3)
		{
			// The mouth opens fully at 64.
			float m = mouthopen / 64.0f;
			if (m > 1.0f)
				m = 1.0f;
			value = (1.0f - m) * c.start + m * c.end;
		}
		else if (c.type & STUDIOAXIS_WRAP)
		{
			// Bytes more than 128 apart are both shifted by 128 so the mix goes the short way
			// round. Example: 250 and 10 become 122 and 138, and at dadt 0.5 the mix is 130 - 128
			// = 2, about 2.8 degrees past start rather than about 183.
			if (std::abs(pcontroller1[i] - pcontroller2[i]) > 128)
			{
				const int a = (pcontroller1[i] + 128) % 256;
				const int b = (pcontroller2[i] + 128) % 256;
				value = ((a * dadt) + (b * (1.0f - dadt)) - 128) * (360.0f / 256.0f) + c.start;
			}
			else
			{
				value = ((pcontroller1[i] * dadt + (pcontroller2[i]) * (1.0f - dadt))) * (360.0f / 256.0f) + c.start;
			}
		}
		else
		{
			// dadt weighs the current byte against the previous one, and the fraction is clamped
			// to 0..1 before it is mapped onto start..end.
			value = (pcontroller1[i] * dadt + pcontroller2[i] * (1.0f - dadt)) / 255.0f;
			if (value < 0)
				value = 0;
			if (value > 1.0f)
				value = 1.0f;
			value = (1.0f - value) * c.start + value * c.end;
		}

		switch (c.type & ~STUDIOAXIS_WRAP)
		{
		case STUDIOAXIS_XR:
		case STUDIOAXIS_YR:
		case STUDIOAXIS_ZR:
			// Rotational axes are stored in radians and translations as they are; any other type
			// leaves adj[j] at the caller's value.
			adj[j] = value * (static_cast<float>(M_PI) / 180.0f);
			break;
		case STUDIOAXIS_X:
		case STUDIOAXIS_Y:
		case STUDIOAXIS_Z:
			adj[j] = value;
			break;
		default:
			break;
		}
	}
}

void CStudioModelRenderer::StudioCalcBoneQuaterion(int frame, float s, mstudiobone_t *pbone, mstudioanim_t *panim,
	float *adj, float *q)
{
	vec3_t angle1, angle2;
	for (int j = 0; j < 3; ++j)
	{
		// Channels 3 to 5 are the rotations. A bone without data for a channel keeps its default
		// angle at both ends.
		const int channel = j + 3;
		const mstudioanimvalue_t *v = panim != nullptr ? StudioChannel(panim, channel, m_pAnimEnd) : nullptr;
		if (v == nullptr)
		{
			angle1[j] = angle2[j] = pbone->value[channel];
		}
		else
		{
			StudioSamples samples;
			// The two samples are this frame and the next. The last flag tells the sampler that
			// the sequence has no next frame.
			StudioSampleRotation(v, m_pAnimEnd, frame, frame + 1 >= m_nAnimFrames, &samples);
			angle1[j] = pbone->value[channel] + samples.first * pbone->scale[channel];
			angle2[j] = pbone->value[channel] + samples.second * pbone->scale[channel];
		}
		if (pbone->bonecontroller[channel] != -1 && adj != nullptr)
		{
			angle1[j] += adj[pbone->bonecontroller[channel]];
			angle2[j] += adj[pbone->bonecontroller[channel]];
		}
	}

	// When both ends are equal, the slerp is skipped.
	if (!VectorCompare(angle1, angle2))
	{
		vec4_t q1, q2;
		AngleQuaternion(angle1, q1);
		AngleQuaternion(angle2, q2);
		QuaternionSlerp(q1, q2, s, q);
	}
	else
	{
		AngleQuaternion(angle1, q);
	}
}

void CStudioModelRenderer::StudioCalcBonePosition(int frame, float s, mstudiobone_t *pbone, mstudioanim_t *panim,
	float *adj, float *pos)
{
	for (int j = 0; j < 3; ++j)
	{
		// Channels 0 to 2 are the position, and the sampler interpolates by s itself.
		pos[j] = pbone->value[j];
		const mstudioanimvalue_t *v = panim != nullptr ? StudioChannel(panim, j, m_pAnimEnd) : nullptr;
		if (v != nullptr)
			pos[j] += StudioSamplePosition(v, m_pAnimEnd, frame, s, frame + 1 >= m_nAnimFrames) * pbone->scale[j];
		if (pbone->bonecontroller[j] != -1 && adj != nullptr)
			pos[j] += adj[pbone->bonecontroller[j]];
	}
}

void CStudioModelRenderer::StudioCalcRotations(float pos[][3], vec4_t *q, mstudioseqdesc_t *pseqdesc,
	mstudioanim_t *panim, float f)
{
	// Past the last frame, or not a number at all: the first frame.
	if (!(f <= pseqdesc->numframes - 1))
		f = 0;
	int frame;
	// Example: f = 3.25 gives frame 3 and s = 0.25. Below -0.01, f is held at -0.01 with frame 0.
	if (f < -0.01f)
	{
		f = -0.01f;
		frame = 0;
	}
	else
	{
		frame = Q_TruncateToInt(f);
	}
	const float s = f - frame;

	float adj[MAXSTUDIOCONTROLLERS] = {};
	const float dadt = StudioEstimateInterpolant();
	StudioCalcBoneAdj(dadt, adj, m_pCurrentEntity->curstate.controller, m_pCurrentEntity->latched.prevcontroller,
		m_pCurrentEntity->mouth.mouthopen);

	// The data end and frame count must be set before the bone loop, because its channel reads use
	// them.
	m_pAnimEnd = panim != nullptr ? StudioAnimDataEnd(panim) : nullptr;
	m_nAnimFrames = pseqdesc->numframes;
	for (int i = 0; i < m_pStudioHeader->numbones; ++i)
	{
		mstudioanim_t *bone_anim = panim != nullptr ? panim + i : nullptr;
		auto bone = StudioRecord<mstudiobone_t>(m_pStudioHeader, m_pStudioHeader->boneindex, i);
		StudioCalcBoneQuaterion(frame, s, &bone, bone_anim, adj, q[i]);
		StudioCalcBonePosition(frame, s, &bone, bone_anim, adj, pos[i]);
	}

	// On each flagged axis, the motion bone's travel is removed from the pose.
	if (pseqdesc->motiontype & STUDIOAXIS_X)
		pos[pseqdesc->motionbone][0] = 0.0f;
	if (pseqdesc->motiontype & STUDIOAXIS_Y)
		pos[pseqdesc->motionbone][1] = 0.0f;
	if (pseqdesc->motiontype & STUDIOAXIS_Z)
		pos[pseqdesc->motionbone][2] = 0.0f;
}

void CStudioModelRenderer::StudioSlerpBones(vec4_t q1[], float pos1[][3], vec4_t q2[], float pos2[][3], float s)
{
	// s is clamped to 0..1: 0 keeps the first pose and 1 takes the second. The result overwrites
	// (q1, pos1).
	if (s < 0)
		s = 0;
	else if (s > 1.0f)
		s = 1.0f;
	const float s1 = 1.0f - s;
	for (int i = 0; i < m_pStudioHeader->numbones; ++i)
	{
		vec4_t q3;
		QuaternionSlerp(q1[i], q2[i], s, q3);
		for (int k = 0; k < 4; ++k)
			q1[i][k] = q3[k];
		for (int k = 0; k < 3; ++k)
			pos1[i][k] = pos1[i][k] * s1 + pos2[i][k] * s;
	}
}

void CStudioModelRenderer::StudioBuildTransforms(float pos[][3], vec4_t *q, bool mirror_view_model, const bool *skip)
{
	const bool mirror = mirror_view_model && m_pCurrentEntity == gEngfuncs.GetViewModel() &&
		gHUD.cl_righthand != nullptr && gHUD.cl_righthand->value > 0;
	const bool hardware = IEngineStudio.IsHardware() != 0;
	// Bones are built in index order. A parent's matrix must therefore already be in place when a
	// child is built from it, either built earlier in this pass or merged in before.
	for (int i = 0; i < m_pStudioHeader->numbones; ++i)
	{
		// A skipped bone keeps whatever matrix is already stored, as StudioMergeBones leaves
		// there.
		if (skip != nullptr && skip[i])
			continue;
		float bonematrix[3][4];
		QuaternionMatrix(q[i], bonematrix);
		SetTranslation(bonematrix, pos[i]);
		const int parent = StudioRecord<mstudiobone_t>(m_pStudioHeader, m_pStudioHeader->boneindex, i).parent;
		if (parent == -1)
		{
			if (hardware)
			{
				// Negating row 1 of a root bone mirrors the view model, and only when cl_righthand
				// is above 0.
				if (mirror)
				{
					for (int k = 0; k < 4; ++k)
						bonematrix[1][k] = -bonematrix[1][k];
				}
				// In hardware the bone and light matrices are the same world transform. In
				// software the bone matrix goes through the alias (view) transform while the light
				// matrix stays in world space.
				ConcatTransforms(*m_protationmatrix, bonematrix, (*m_pbonetransform)[i]);
				std::memcpy((*m_plighttransform)[i], (*m_pbonetransform)[i], sizeof(float[3][4]));
			}
			else
			{
				ConcatTransforms(*m_paliastransform, bonematrix, (*m_pbonetransform)[i]);
				ConcatTransforms(*m_protationmatrix, bonematrix, (*m_plighttransform)[i]);
			}
			// Effects apply to root bones only; children inherit them through the concatenation.
			StudioFxTransform(m_pCurrentEntity, (*m_pbonetransform)[i]);
		}
		else
		{
			ConcatTransforms((*m_pbonetransform)[parent], bonematrix, (*m_pbonetransform)[i]);
			ConcatTransforms((*m_plighttransform)[parent], bonematrix, (*m_plighttransform)[i]);
		}
	}
}

void CStudioModelRenderer::StudioSetupBones()
{
	if (m_pCurrentEntity->curstate.sequence < 0 || m_pCurrentEntity->curstate.sequence >= m_pStudioHeader->numseq)
		m_pCurrentEntity->curstate.sequence = 0;
	auto seqdesc = StudioRecord<mstudioseqdesc_t>(m_pStudioHeader, m_pStudioHeader->seqindex,
		m_pCurrentEntity->curstate.sequence);
	mstudioseqdesc_t *pseqdesc = &seqdesc;
	const float f = StudioEstimateFrame(pseqdesc);
	const int numbones = m_pStudioHeader->numbones;

	mstudioanim_t *panim = StudioGetAnim(m_pRenderModel, pseqdesc);
	StudioCalcRotations(g_pos, g_q, pseqdesc, panim, f);
	// With two or more blends, blocks 0 and 1 are mixed by blend byte 0, interpolated from its
	// previous value: current 200, previous 100 and dadt 0.5 give 150/255. Four blends form a 2 x
	// 2 grid: the second pair is mixed the same way, and both rows are then mixed by byte 1.
	if (pseqdesc->numblends > 1 && panim != nullptr)
	{
		StudioCalcRotations(g_pos2, g_q2, pseqdesc, panim + numbones, f);
		const float dadt = StudioEstimateInterpolant();
		const float s0 = (m_pCurrentEntity->curstate.blending[0] * dadt +
							 m_pCurrentEntity->latched.prevblending[0] * (1.0f - dadt)) /
			255.0f;
		StudioSlerpBones(g_q, g_pos, g_q2, g_pos2, s0);
		if (pseqdesc->numblends == 4)
		{
			StudioCalcRotations(g_pos3, g_q3, pseqdesc, panim + 2 * numbones, f);
			StudioCalcRotations(g_pos4, g_q4, pseqdesc, panim + 3 * numbones, f);
			StudioSlerpBones(g_q3, g_pos3, g_q4, g_pos4, s0);
			const float s1 = (m_pCurrentEntity->curstate.blending[1] * dadt +
								 m_pCurrentEntity->latched.prevblending[1] * (1.0f - dadt)) /
				255.0f;
			StudioSlerpBones(g_q, g_pos, g_q3, g_pos3, s1);
		}
	}

	const latchedvars_t &latched = m_pCurrentEntity->latched;
	if (m_fDoInterp && latched.sequencetime != 0 && latched.sequencetime + 0.2f > m_clTime &&
		latched.prevsequence >= 0 && latched.prevsequence < m_pStudioHeader->numseq)
	{
		// The previous sequence fades out over 0.2 s.
		auto prevseqdesc =
			StudioRecord<mstudioseqdesc_t>(m_pStudioHeader, m_pStudioHeader->seqindex, latched.prevsequence);
		mstudioseqdesc_t *prevdesc = &prevseqdesc;
		mstudioanim_t *prevanim = StudioGetAnim(m_pRenderModel, prevdesc);
		// The previous sequence is posed at its stored frame, with its stored blend bytes used
		// without interpolation.
		StudioCalcRotations(g_pos1b, g_q1b, prevdesc, prevanim, latched.prevframe);
		if (prevdesc->numblends > 1 && prevanim != nullptr)
		{
			StudioCalcRotations(g_pos2, g_q2, prevdesc, prevanim + numbones, latched.prevframe);
			const float s0 = latched.prevseqblending[0] / 255.0f;
			StudioSlerpBones(g_q1b, g_pos1b, g_q2, g_pos2, s0);
			if (prevdesc->numblends == 4)
			{
				StudioCalcRotations(g_pos3, g_q3, prevdesc, prevanim + 2 * numbones, latched.prevframe);
				StudioCalcRotations(g_pos4, g_q4, prevdesc, prevanim + 3 * numbones, latched.prevframe);
				StudioSlerpBones(g_q3, g_pos3, g_q4, g_pos4, s0);
				StudioSlerpBones(g_q1b, g_pos1b, g_q3, g_pos3, latched.prevseqblending[1] / 255.0f);
			}
		}
		const float s = 1.0f - static_cast<float>((m_clTime - latched.sequencetime) / 0.2);
		// Example: a switch 0.05 s ago gives s = 0.75, so three quarters of the old pose remains.
		StudioSlerpBones(g_q, g_pos, g_q1b, g_pos1b, s);
	}
	else
	{
		// Outside a crossfade the shown frame is stored, so the next change fades out from it.
		m_pCurrentEntity->latched.prevframe = f;
	}

	// Only this path passes true, so only models set up here can be mirrored as the view model.
	StudioBuildTransforms(g_pos, g_q, true, nullptr);
}

void CStudioModelRenderer::StudioSaveBones()
{
	// The cache holds the names and the bone and light matrices of the last model set up;
	// StudioMergeBones and the player's shadow read it.
	m_nCachedBones = m_pStudioHeader->numbones;
	for (int i = 0; i < m_pStudioHeader->numbones; ++i)
	{
		const auto bone = StudioRecord<mstudiobone_t>(m_pStudioHeader, m_pStudioHeader->boneindex, i);
		std::memcpy(m_nCachedBoneNames[i], bone.name, sizeof(m_nCachedBoneNames[i]));
		std::memcpy(m_rgCachedBoneTransform[i], (*m_pbonetransform)[i], sizeof(float[3][4]));
		std::memcpy(m_rgCachedLightTransform[i], (*m_plighttransform)[i], sizeof(float[3][4]));
	}
}

void CStudioModelRenderer::StudioMergeBones(model_t *pSubModel)
{
	if (m_pStudioHeader == nullptr || m_pCurrentEntity == nullptr)
		return;
	if (m_pCurrentEntity->curstate.sequence < 0 || m_pCurrentEntity->curstate.sequence >= m_pStudioHeader->numseq)
		m_pCurrentEntity->curstate.sequence = 0;
	auto seqdesc = StudioRecord<mstudioseqdesc_t>(m_pStudioHeader, m_pStudioHeader->seqindex,
		m_pCurrentEntity->curstate.sequence);
	mstudioseqdesc_t *pseqdesc = &seqdesc;
	const float f = StudioEstimateFrame(pseqdesc);
	// This model's own pose is computed first, for the bones that find no match.
	mstudioanim_t *panim = StudioGetAnim(pSubModel, pseqdesc);
	StudioCalcRotations(g_pos, g_q, pseqdesc, panim, f);

	// Bones named as a bone of the model drawn before take its transforms as they are.
	bool merged[MAXSTUDIOBONES] = {};
	for (int i = 0; i < m_pStudioHeader->numbones; ++i)
	{
		const auto bone = StudioRecord<mstudiobone_t>(m_pStudioHeader, m_pStudioHeader->boneindex, i);
		for (int j = 0; j < m_nCachedBones; ++j)
		{
			// Names match case-insensitively over the bone name's full size, and the first cached
			// match wins.
			if (strncasecmp(bone.name, m_nCachedBoneNames[j], sizeof(bone.name)) == 0)
			{
				std::memcpy((*m_pbonetransform)[i], m_rgCachedBoneTransform[j], sizeof(float[3][4]));
				std::memcpy((*m_plighttransform)[i], m_rgCachedLightTransform[j], sizeof(float[3][4]));
				merged[i] = true;
				break;
			}
		}
	}
	// Matched bones are skipped and keep the copied matrices; the rest are built on their parents,
	// merged or not.
	StudioBuildTransforms(g_pos, g_q, false, merged);
}

void CStudioModelRenderer::StudioCalcAttachments()
{
	int count = m_pStudioHeader->numattachments;
	// An attachment count above what the entity can hold is cut to its limit, with a developer
	// message.
	if (count > MAXSTUDIOATTACHMENTS_ENTITY)
	{
		gEngfuncs.Con_DPrintf("Too many attachments on %.64s\n", m_pStudioHeader->name);
		count = MAXSTUDIOATTACHMENTS_ENTITY;
	}
	for (int i = 0; i < count; ++i)
	{
		const auto attachment = StudioRecord<mstudioattachment_t>(m_pStudioHeader, m_pStudioHeader->attachmentindex, i);
		// The light matrix is used because it is in world space in both paths, while the software
		// bone matrix is in view space.
		VectorTransform(attachment.org, (*m_plighttransform)[attachment.bone], m_pCurrentEntity->attachment[i]);
	}
}

void CStudioModelRenderer::StudioRenderModel()
{
	IEngineStudio.SetChromeOrigin();
	// The three render fields are read first and written back at the end, whatever the passes
	// leave in them.
	const int renderfx = m_pCurrentEntity->curstate.renderfx;
	const int rendermode = m_pCurrentEntity->curstate.rendermode;
	const int renderamt = m_pCurrentEntity->curstate.renderamt;
	IEngineStudio.SetForceFaceFlags(0);
	StudioRenderFinal();
	// A glow shell draws the model a second time, with forced chrome faces on the chrome sprite.
	if (renderfx == kRenderFxGlowShell)
	{
		m_pCurrentEntity->curstate.renderfx = kRenderFxGlowShell;
		gEngfuncs.pTriAPI->SpriteTexture(m_pChromeSprite, 0);
		IEngineStudio.SetForceFaceFlags(STUDIOTEX_CHROME);
		StudioRenderFinal();
	}
	m_pCurrentEntity->curstate.renderfx = renderfx;
	m_pCurrentEntity->curstate.rendermode = rendermode;
	m_pCurrentEntity->curstate.renderamt = renderamt;
}

void CStudioModelRenderer::StudioRenderFinal()
{
	if (IEngineStudio.IsHardware())
		StudioRenderFinal_Hardware();
	else
		StudioRenderFinal_Software();
}

void CStudioModelRenderer::StudioRenderFinal_Software()
{
	IEngineStudio.SetupRenderer(0);
	for (int i = 0; i < m_pStudioHeader->numbodyparts; ++i)
	{
		IEngineStudio.StudioSetupModel(i, reinterpret_cast<void **>(&m_pBodyPart),
			reinterpret_cast<void **>(&m_pSubModel));
		IEngineStudio.StudioDrawPoints();
	}
	IEngineStudio.RestoreRenderer();
}

void CStudioModelRenderer::StudioRenderFinal_Hardware()
{
	// Forced face flags, as the glow shell pass sets them, switch rendering to additive mode.
	const int rendermode = IEngineStudio.GetForceFaceFlags() ? kRenderTransAdd : m_pCurrentEntity->curstate.rendermode;
	IEngineStudio.SetupRenderer(rendermode);
	for (int i = 0; i < m_pStudioHeader->numbodyparts; ++i)
	{
		IEngineStudio.StudioSetupModel(i, reinterpret_cast<void **>(&m_pBodyPart),
			reinterpret_cast<void **>(&m_pSubModel));
		// With interpolation on, trivial_accept is cleared before each body part is drawn.
		if (m_fDoInterp)
			m_pCurrentEntity->trivial_accept = 0;
		IEngineStudio.GL_SetRenderMode(rendermode);
		IEngineStudio.StudioSetRenderamt(m_pCurrentEntity->curstate.renderamt);
		IEngineStudio.StudioDrawPoints();
	}
	IEngineStudio.RestoreRenderer();
}

void CStudioModelRenderer::StudioPlayerBlend(mstudioseqdesc_t *pseqdesc, int *pBlend, float *pPitch) {}

void CStudioModelRenderer::StudioEstimateGait(entity_state_t *pplayer) {}

void CStudioModelRenderer::StudioProcessGait(entity_state_t *pplayer) {}

void CStudioModelRenderer::StudioSetShadowSprite(int idx)
{
	m_iShadowSprite = idx;
}

void CStudioModelRenderer::StudioDrawShadow(Vector origin, float scale)
{
	vec3_t start, end;
	origin.CopyToArray(start);
	VectorCopy(start, end);
	// A trace 150 units straight down from the origin finds the ground. The player move states are
	// pushed before it and popped after, so prediction state is left as it was.
	end[2] -= 150.0f;

	pmtrace_t trace = {};
	event_api_t *events = gEngfuncs.pEventAPI;
	events->EV_SetUpPlayerPrediction(0, 1);
	events->EV_PushPMStates();
	events->EV_SetSolidPlayers(-1);
	events->EV_SetTraceHull(2);
	events->EV_PlayerTrace(start, end, PM_STUDIO_IGNORE | PM_GLASS_IGNORE, -1, &trace);
	events->EV_PopPMStates();

	// No shadow is drawn when the trace starts in solid or hits nothing.
	if (trace.startsolid || trace.fraction >= 1.0f)
		return;
	vec3_t n;
	const float length_sq = _DotProduct(trace.plane.normal, trace.plane.normal);
	// A zero normal is taken as straight up; any other normal is normalized.
	if (length_sq == 0.0f)
	{
		n[0] = n[1] = 0.0f;
		n[2] = 1.0f;
	}
	else
	{
		VectorScale(trace.plane.normal, rsqrt(length_sq), n);
	}
	// A surface whose normal has an up component of 0.7 or less gets no shadow.
	if (n[2] <= 0.7f)
		return;

	// The shadow shrinks with height: scale 20 with a hit after 75 of 150 units gives fraction 0.5
	// and size 10.
	const float size = scale * (1.0f - trace.fraction);
	const float h = size * n[2], a = size * n[0], b = size * n[1];
	vec3_t c;
	VectorCopy(trace.endpos, c);
	c[2] += 2.0f;
	// Each corner is offset by h = size * n[2] horizontally and by size * n[0] and size * n[1]
	// vertically, which keeps it on the hit plane (n dot offset is 0). The centre is lifted 2
	// units off the surface.
	vec3_t p1 = {c[0] - h, c[1] + h, c[2] + a - b};
	vec3_t p2 = {c[0] + h, c[1] + h, c[2] - a - b};
	vec3_t p3 = {c[0] + h, c[1] - h, c[2] - a + b};
	vec3_t p4 = {c[0] - h, c[1] - h, c[2] + a + b};
	IEngineStudio.StudioRenderShadow(m_iShadowSprite, p1, p2, p3, p4);
}
