// The game's studio renderer: players drawn with team models, legs driven by a gait
// sequence under an upper body aimed by a 3 x 3 grid of blends, the weapon in the hand,
// and a blob shadow under the chest.
#pragma once

#include "cl_dll/studio/studio_check.h"
#include "cl_dll/studio/studio_model_renderer.h"

class CGameStudioModelRenderer : public CStudioModelRenderer
{
public:
	int StudioDrawPlayer(int flags, entity_state_t *pplayer) override;
	void StudioSetupBones() override;
	void StudioFxTransform(cl_entity_t *ent, float transform[3][4]) override;
	void StudioPlayerBlend(mstudioseqdesc_t *pseqdesc, int *pBlend, float *pPitch) override;
	void StudioEstimateGait(entity_state_t *pplayer) override;
	void StudioProcessGait(entity_state_t *pplayer) override;

	virtual int _StudioDrawPlayer(int flags, entity_state_t *pplayer);
	virtual void CalculateYawBlend(entity_state_t *pplayer);
	virtual void CalculatePitchBlend(entity_state_t *pplayer);

	mstudioanim_t *LookupAnimation(mstudioseqdesc_t *pseqdesc, int index);

private:
	// A sequence's pose at frame f into (pos, q): its 3 x 3 aim grid mixed by the two
	// blend bytes when it has 9 blends, else blend 0.
	void StudioSamplePlayerSequence(mstudioseqdesc_t *pseqdesc, float f, int blend0, int blend1, float pos[][3],
		vec4_t *q);
	// The player's model by team with minimal models, else the engine's; null for none.
	model_t *StudioPlayerModel(entity_state_t *pplayer);
};

extern CGameStudioModelRenderer g_StudioRenderer;

// 1 when the player's weapon model has attachment points (a draw of `frame`).
int WeaponHasAttachments(entity_state_t *pplayer, const StudioFrame &frame);
