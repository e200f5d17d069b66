/*
 * The triangle interface: immediate-mode drawing for the client library and the
 * engine. The engine owns the table; the renderer fills five of its entries
 * (R_FillTriAPI) and the client library draws through it.
 */
#pragma once

#include "engine/records.h"

QORV_EXTERN_C_BEGIN

/* Face culling of CullFace. */
typedef enum
{
	TRI_FRONT = 0, /* cull front faces */
	TRI_NONE = 1   /* no culling */
} TRICULLSTYLE;

/* Primitive kinds of Begin; any other value draws a polygon. */
enum
{
	TRI_TRIANGLES = 0,
	TRI_TRIANGLE_FAN = 1,
	TRI_QUADS = 2,
	TRI_POLYGON = 3,
	TRI_LINES = 4,
	TRI_TRIANGLE_STRIP = 5,
	TRI_QUAD_STRIP = 6,
	TRI_POINTS = 7
};

typedef struct triangleapi_s
{
	int version;
	void (*RenderMode)(int mode); /* kRender*: blending, depth writes and fog for what follows */
	void (*Begin)(int primitiveCode);
	void (*End)(void);

	void (*Color4f)(float r, float g, float b, float a);
	void (*Color4ub)(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
	void (*TexCoord2f)(float u, float v); /* filled by the renderer */
	void (*Vertex3fv)(float *worldPnt);
	void (*Vertex3f)(float x, float y, float z);
	void (*Brightness)(float brightness); /* scales the last Color4f */
	void (*CullFace)(TRICULLSTYLE style);
	int (*SpriteTexture)(model_t *pSpriteModel, int frame);              /* 1 when a texture was bound */
	int (*WorldToScreen)(float *world, float *screen);                   /* 1 when the point is behind the viewer */
	void (*Fog)(float *flFogColor, float flStart, float flEnd, int bOn); /* filled by the renderer; colour 0..255 per channel */
	void (*ScreenToWorld)(float *screen, float *world);                  /* filled by the renderer */
	void (*GetMatrix)(const int pname, float *matrix);                   /* filled by the renderer; 16 floats, as the GL query gives them */
	int (*BoxInPVS)(float *mins, float *maxs);
	void (*LightAtPoint)(float *pos, float *value);
	void (*Color4fRendermode)(float r, float g, float b, float a, int rendermode);
	void (*FogParams)(float flDensity, int iFogSkybox); /* filled by the renderer */
} triangleapi_t;

QORV_EXTERN_C_END

static_assert(sizeof(TRICULLSTYLE) == 4, "TRICULLSTYLE is an int");
static_assert(sizeof(triangleapi_t) == 20 * sizeof(void *), "triangleapi_t has 20 slots");
static_assert(offsetof(triangleapi_t, RenderMode) == 1 * sizeof(void *), "triangleapi_t.RenderMode is slot 2");
static_assert(offsetof(triangleapi_t, CullFace) == 10 * sizeof(void *), "triangleapi_t.CullFace is slot 11");
static_assert(offsetof(triangleapi_t, ScreenToWorld) == 14 * sizeof(void *), "triangleapi_t.ScreenToWorld is slot 15");
static_assert(offsetof(triangleapi_t, FogParams) == 19 * sizeof(void *), "triangleapi_t.FogParams is slot 20");
