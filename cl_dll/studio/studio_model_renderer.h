// The client's studio model renderer: timing, the model's transform, the skeleton and
// the attachment points of every studio entity, drawn through the engine's studio table.
// The working poses are static storage shared by every call: one entity at a time, on
// the engine's thread.
#pragma once

#include "dlls/vector.h"
#include "engine/cl_entity.h"
#include "engine/cvar.h"
#include "engine/player_info.h"
#include "engine/studio.h"
#include "engine/studio_api.h"

// Render effects of an entity's curstate.renderfx that the renderer knows.
enum
{
	kRenderFxDistort = 15,
	kRenderFxHologram = 16,
	kRenderFxDeadPlayer = 17,
	kRenderFxExplode = 18,
	kRenderFxGlowShell = 19
};

class CStudioModelRenderer
{
public:
	CStudioModelRenderer();
	virtual ~CStudioModelRenderer();

	virtual void Init();
	// The entry for every studio entity the engine does not draw as a player.
	virtual int StudioDrawModel(int flags);
	virtual int StudioDrawPlayer(int flags, entity_state_t *pplayer);

	// Blend 0 of a sequence; null when its group's animation cannot be had.
	virtual mstudioanim_t *StudioGetAnim(model_t *pSubModel, mstudioseqdesc_t *pseqdesc);
	virtual void StudioSetUpTransform(int trivial_accept);
	virtual void StudioSetupBones();
	virtual void StudioCalcAttachments();
	virtual void StudioSaveBones();
	virtual void StudioMergeBones(model_t *pSubModel);
	virtual float StudioEstimateInterpolant();
	virtual float StudioEstimateFrame(mstudioseqdesc_t *pseqdesc);
	virtual void StudioFxTransform(cl_entity_t *ent, float transform[3][4]);
	virtual void StudioSlerpBones(vec4_t q1[], float pos1[][3], vec4_t q2[], float pos2[][3], float s);
	virtual void StudioCalcBoneAdj(float dadt, float *adj, const byte *pcontroller1, const byte *pcontroller2,
		byte mouthopen);
	virtual void StudioCalcBoneQuaterion(int frame, float s, mstudiobone_t *pbone, mstudioanim_t *panim, float *adj,
		float *q);
	virtual void StudioCalcBonePosition(int frame, float s, mstudiobone_t *pbone, mstudioanim_t *panim, float *adj,
		float *pos);
	virtual void StudioCalcRotations(float pos[][3], vec4_t *q, mstudioseqdesc_t *pseqdesc, mstudioanim_t *panim,
		float f);
	virtual void StudioRenderModel();
	virtual void StudioRenderFinal();
	virtual void StudioRenderFinal_Software();
	virtual void StudioRenderFinal_Hardware();
	virtual void StudioPlayerBlend(mstudioseqdesc_t *pseqdesc, int *pBlend, float *pPitch);
	virtual void StudioEstimateGait(entity_state_t *pplayer);
	virtual void StudioProcessGait(entity_state_t *pplayer);
	virtual void StudioSetShadowSprite(int idx);

	// A blob shadow on the ground below a point.
	void StudioDrawShadow(Vector origin, float scale);

public:
	double m_clTime;
	double m_clOldTime;
	int m_fDoInterp;
	int m_iShadowSprite;
	int m_fGaitEstimation;
	int m_nFrameCount;

	cvar_t *m_pCvarHiModels;
	cvar_t *m_pCvarDeveloper;
	cvar_t *m_pCvarDrawEntities;
	cvar_t *m_pCvarShadows;

	cl_entity_t *m_pCurrentEntity;
	model_t *m_pRenderModel;
	player_info_t *m_pPlayerInfo;
	int m_nPlayerIndex;
	float m_flGaitMovement;

	studiohdr_t *m_pStudioHeader;
	mstudiobodyparts_t *m_pBodyPart;
	mstudiomodel_t *m_pSubModel;

	int m_nTopColor;
	int m_nBottomColor;
	model_t *m_pChromeSprite;

	int m_nCachedBones;
	char m_nCachedBoneNames[MAXSTUDIOBONES][32];
	float m_rgCachedBoneTransform[MAXSTUDIOBONES][3][4];
	float m_rgCachedLightTransform[MAXSTUDIOBONES][3][4];

	float m_fSoftwareXScale;
	float m_fSoftwareYScale;
	float m_vUp[3];
	float m_vRight[3];
	float m_vNormal[3];
	float m_vRenderOrigin[3];

	int *m_pStudioModelCount;
	int *m_pModelsDrawn;

	float (*m_protationmatrix)[3][4];
	float (*m_paliastransform)[3][4];
	float (*m_pbonetransform)[MAXSTUDIOBONES][3][4];
	float (*m_plighttransform)[MAXSTUDIOBONES][3][4];

	entity_state_t *m_pplayer;

protected:
	// Entity, times, view and scales at the start of every draw.
	void StudioRefreshFrame();
	// The checked header of a model, null (with one console line on first use) when its
	// file is unfit to animate.
	studiohdr_t *StudioCheckedHeader(model_t *model);
	// Bone matrices from the sampled pose, into the engine's transforms. Bones that
	// `skip` marks keep what is already there (merged from the cache).
	void StudioBuildTransforms(float pos[][3], vec4_t *q, bool mirror_view_model, const bool *skip);
	// The end of the data an animation block lies in, for the stream walk.
	const byte *StudioAnimDataEnd(const mstudioanim_t *panim) const;
	// The entity's light from the engine's three lighting steps; `direction` receives the
	// light vector.
	void StudioLightEntity(alight_t *lighting, float *direction);
	// Attachments into the engine's entity record.
	void StudioCopyAttachmentsToEngine();

	// Where the stream walk of the current StudioCalcRotations may read, and its frames.
	const byte *m_pAnimEnd;
	int m_nAnimFrames;
	model_t *m_pAnimModel;  // the model StudioGetAnim last used
};
