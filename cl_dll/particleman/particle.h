// A particle of the client's own particle system: a camera-facing textured quad that can
// grow, shrink, fade, animate, spin, fall, sway, bounce off the world and enter water.
// Every particle's memory is the registry's (CMiniMem), so deleting one unregisters it.
#pragma once

#include <cstddef>

#include "dlls/vector.h"
#include "engine/records.h"

// Render flags.
enum
{
	PRF_FRUSTUM_POINT = 0x1,
	PRF_FRUSTUM_SPHERE = 0x2,
	PRF_FRUSTUM_BOX = 0x4,
	PRF_PVS_ONLY = 0x8,
	PRF_UNLIT = 0x10,
	PRF_LIGHT_COLOR = 0x20,
	PRF_LIGHT_INTENSITY = 0x40,
	PRF_FACE_VIEWER = 0x80,
	PRF_FACE_VIEWER_KEEP_ROLL = 0x100
};

// Collision flags.
enum
{
	PCF_HIT_WORLD = 0x1,
	PCF_HIT_BRUSHES = 0x2,
	PCF_DIE_ON_HIT = 0x4,
	PCF_SWAY = 0x8,
	PCF_ANIMATE_AND_DIE = 0x10,
	PCF_WATER = 0x20,
	PCF_DIE_IN_WATER = 0x40
};

// Frame inputs the manager writes and the particles read; the gravity is written by the
// temporary-entity update too.
extern float g_flGravity;
extern float g_flOldTime;
extern Vector g_vViewAngles;
extern Vector g_viewPlaneNormal;

class CBaseParticle
{
public:
	// Memory from the registry; null when it refuses (then no constructor runs).
	static void *operator new(size_t size) noexcept;
	static void operator delete(void *ptr);

	virtual ~CBaseParticle() = default;
	virtual void Think(float time);
	virtual bool CheckVisibility();
	virtual void Draw();
	virtual void Animate(float time);
	virtual void AnimateAndDie(float time);
	virtual void Expand(float time);
	virtual void Contract(float time);
	virtual void Fade(float time);
	virtual void Spin(float time);
	virtual void CalculateVelocity(float time);
	virtual void CheckCollision(float time);
	virtual void Touch(Vector pos, Vector normal, int index, bool enteringWater) {}
	virtual void Die() {}
	virtual void InitializeSprite(Vector origin, Vector normal, model_t *sprite, float size, float brightness);
	virtual void Force() {}

	int m_iRenderFlags;
	float m_flNextPVSCheck;
	bool m_bInPVS;
	int m_iCollisionFlags;
	float m_flPlayerDistance;
	float m_flSize;
	float m_flScaleSpeed;
	float m_flContractSpeed;
	float m_flStretchX, m_flStretchY;
	float m_flBrightness;
	float m_flFadeSpeed;
	float m_flTimeCreated;
	float m_flDieTime;
	float m_flGravity;
	float m_flAfterDampGrav, m_flDampingVelocity, m_flDampingTime;
	int m_iFramerate;
	int m_iNumFrames;
	int m_iFrame;
	int m_iRendermode;
	Vector m_vOrigin;
	Vector m_vAngles;
	Vector m_vAVelocity;
	Vector m_vVelocity;
	Vector m_vLowLeft, m_vLowRight, m_vTopLeft;
	Vector m_vColor;
	float m_flMass;
	model_t *m_pTexture;
	float m_flBounceFactor;
	char m_szClassname[32];
	bool m_bInWater;
	bool m_bAffectedByForce;
	int m_iAfterDampFlags;
	float m_flOriginalSize;
	Vector m_vOriginalAngles;
	float m_flOriginalBrightness;
	Vector m_vPrevOrigin;
	float m_flNextCollisionTime;

protected:
	// A phase fixed per particle, for sways that must not move in step.
	float IdentityPhase() const;
};
