/*
 * Draws a scope mask in real screen pixels whenever the field of view is 40 or less. VidInit loads
 * the four arc textures and computes a centred square as tall as the screen. Draw binds each arc
 * to one quarter of that square, then fills the areas left and right of it and the two hair lines
 * with the white texture tinted black. Shutdown frees the textures that VidInit loaded.
 */
#include "cl_dll/hud/hud_sniperscope.h"

#include "cl_dll/cl_dll.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/hud.h"
#include "engine/image.h"
#include "engine/triangleapi.h"

namespace {

const char *const kArcFiles[4] = {
	"sprites/scope_arc_nw.tga", "sprites/scope_arc_ne.tga", "sprites/scope_arc.tga", "sprites/scope_arc_sw.tga"};

void Bind(int texture)
{
	if (gRenderAPI.GL_Bind != nullptr)
		gRenderAPI.GL_Bind(0, static_cast<unsigned int>(texture));
}

}  // namespace

int CHudSniperScope::Init()
{
	// The element joins the HUD list only when g_iQorv is nonzero, yet it is flagged active either
	// way.
	if (g_iQorv)
		gHUD.AddHudElem(this);
	m_iFlags = HUD_ACTIVE;
	for (int &arc : m_iScopeArc)
		arc = 0;
	return 1;
}

int CHudSniperScope::VidInit()
{
	bool missing = false;
	for (int i = 0; i < 4; ++i)
	{
		m_iScopeArc[i] = gRenderAPI.GL_LoadTexture != nullptr
			? gRenderAPI.GL_LoadTexture(kArcFiles[i], nullptr, 0, TF_NEAREST | TF_CLAMP | TF_NOMIPMAP)
			: 0;
		missing = missing || m_iScopeArc[i] == 0;
	}
	if (missing)
		Host_ErrorIfBound("^3Error^7: Cannot load Sniper Scope arcs. Check sprites/scope_arc*.tga files\n");

	const float TW = static_cast<float>(gHUD.m_truescrinfo.iWidth);
	const float TH = static_cast<float>(gHUD.m_truescrinfo.iHeight);
	// On 1920 by 1080 the square spans x 420 to 1500, with its centre at 960, 540.
	left = (TW - TH) * 0.5f;
	right = left + TH;
	centerx = TW * 0.5f;
	centery = TH * 0.5f;
	return 1;
}

int CHudSniperScope::Draw(float flTime)
{
	if (gHUD.m_iFOV > 40)
		return 1;

	const float TW = static_cast<float>(gHUD.m_truescrinfo.iWidth);
	const float TH = static_cast<float>(gHUD.m_truescrinfo.iHeight);
	triangleapi_t *tri = gEngfuncs.pTriAPI;
	tri->RenderMode(kRenderTransColor);
	tri->Brightness(1.0f);
	tri->Color4ub(0, 0, 0, 255);
	tri->CullFace(TRI_NONE);
	if (gRenderAPI.GL_SelectTexture != nullptr)
		gRenderAPI.GL_SelectTexture(0);

	Bind(m_iScopeArc[0]);
	DrawUtils::Draw2DQuad(left, 0, centerx, centery);
	Bind(m_iScopeArc[1]);
	DrawUtils::Draw2DQuad(centerx, 0, right, centery);
	Bind(m_iScopeArc[2]);
	DrawUtils::Draw2DQuad(centerx, centery, right, TH);
	Bind(m_iScopeArc[3]);
	DrawUtils::Draw2DQuad(left, centery, centerx, TH);

	Bind(gHUD.m_WhiteTex);
	// The left bar runs 2 pixels into the square, and each hair line is 1 pixel thick.
	DrawUtils::Draw2DQuad(0, 0, left + 2, TH);
	DrawUtils::Draw2DQuad(right, 0, TW, TH);
	DrawUtils::Draw2DQuad(left, centery + 1, right, centery + 2);
	DrawUtils::Draw2DQuad(centerx - 1, 0, centerx, TH);
	return 0;
}

void CHudSniperScope::Shutdown()
{
	for (int &arc : m_iScopeArc)
	{
		if (arc != 0 && gRenderAPI.GL_FreeTexture != nullptr)
			gRenderAPI.GL_FreeTexture(static_cast<unsigned int>(arc));
		arc = 0;
	}
}
