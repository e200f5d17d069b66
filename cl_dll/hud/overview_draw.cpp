// The overview map in the engine's triangle pass: the picture's tiles, the markers with
// their stalks, the view cone, and the player names over it in the HUD pass.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "cl_dll/cl_dll.h"
#include "cl_dll/cl_util.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/hud.h"
#include "cl_dll/player_info.h"
#include "cl_dll/view/view.h"
#include "engine/cl_entity.h"
#include "engine/model.h"
#include "engine/triangleapi.h"
#include "pm_shared/pm_math.h"
#include "public/float_to_int.h"

namespace {

// The entity type of a player as the engine offers it.
constexpr int kEntityPlayer = 1;

// Returns null when the engine offers no sprite lookup.
model_t *SpriteModel(HSPRITE sprite)
{
	return gEngfuncs.GetSpritePointer ? const_cast<model_t *>(gEngfuncs.GetSpritePointer(sprite)) : nullptr;
}

// The height factor of everything on the map: true heights looking level, 0 looking down.
float HeightFactor()
{
	// For example, pitch 60 gives 1/3, so every height on the map is flattened to a third.
	return (90.0f - v_angles[PITCH]) / 90.0f;
}

void Corner(const triangleapi_t *tri, float s, float t, float x, float y, float z)
{
	tri->TexCoord2f(s, t);
	tri->Vertex3f(x, y, z);
}

// A point of the view as HUD coordinates; false when it is not on the screen.
bool ScreenPoint(float *world, float &x, float &y)
{
	vec3_t screen;
	// A non-zero result means the triangle API could not place the point on the screen.
	if (gEngfuncs.pTriAPI->WorldToScreen(world, screen) != 0)
		return false;
	// Maps normalised −1..1 to pixels with y flipped: (0, 0) is the screen centre and (1, 1) the
	// top right corner.
	x = (screen[0] + 1.0f) * gHUD.m_scrinfo.iWidth * 0.5f;
	y = (1.0f - screen[1]) * gHUD.m_scrinfo.iHeight * 0.5f;
	return true;
}

}  // namespace

void CHudSpectator::DrawOverview()
{
	// "gl_clear" is forced while some view shows the map and given back after.
	static bool forced = false;
	static float oldClear = 0.0f;

	const int inset = InsetMode();
	// The main cycle draws only in the two map modes, and the inset cycle only with an inset map
	// mode; any other cycle value always draws. Nothing is drawn while not spectating.
	const bool draw = g_iUser1 != 0 &&
		((m_iDrawCycle == 0 && (g_iUser1 == OBS_MAP_FREE || g_iUser1 == OBS_MAP_CHASE)) ||
			(m_iDrawCycle == 1 && inset >= INSET_MAP_FREE) || (m_iDrawCycle != 0 && m_iDrawCycle != 1));
	if (!draw)
	{
		// Given back once when drawing stops, so the user's own value returns.
		if (forced)
		{
			gEngfuncs.Cvar_SetValue("gl_clear", oldClear);
			forced = false;
		}
		return;
	}
	if (!forced)
	{
		// Saved only on the first forced frame, so the forced 1 never overwrites the saved value.
		oldClear = gEngfuncs.pfnGetCvarFloat("gl_clear");
		gEngfuncs.Cvar_Set("gl_clear", "1");
		forced = true;
	}
	// Order matters. Players are added with a kill time a second in the past, so each is drawn
	// here once and then dropped by CheckOverviewEntities, to be added again next frame.
	DrawOverviewLayer();
	DrawOverviewEntities();
	CheckOverviewEntities();
}

void CHudSpectator::DrawOverviewLayer()
{
	const triangleapi_t *tri = gEngfuncs.pTriAPI;
	model_t *picture = m_MapSprite;
	model_t *tile = picture ? picture : SpriteModel(m_hsprUnkownMap);
	// Without a picture, the unknown-map sprite is tiled 8 by 6 using frame 0.
	int columns = 8, rows = 6;
	if (picture)
	{
		const int frames = picture->numframes > 0 ? picture->numframes : 0;
		// The picture's frames form a 4:3 grid: 48 frames give i = 2, which is 8 by 6 tiles. Fewer
		// than 12 frames give a 0 grid, and the return below then draws nothing.
		const int i = static_cast<int>(sqrt(static_cast<double>(frames / 12)));
		columns = 4 * i;
		rows = 3 * i;
	}

	// The layer height is scaled like the markers, so picture and markers stay aligned as the
	// pitch changes.
	const float z = HeightFactor() * m_OverviewData.layersHeights[0];
	tri->RenderMode(kRenderTransTexture);
	tri->CullFace(TRI_NONE);
	tri->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
	if (columns == 0 || rows == 0)
		return;

	// The zoom is never 0: the file's parse keeps the default instead.
	const float zoom = m_OverviewData.zoom;
	// The picture covers 8192/zoom world units across and three quarters of that down, centred on
	// the file's origin; zoom 2 gives 4096 by 3072.
	const float W = 8192.0f / zoom;
	const float H = 8192.0f / (zoom * 4.0f / 3.0f);
	const float *origin = m_OverviewData.origin;
	int frame = 0;

	// When rotated, columns step along +x and rows down −y from the top-left corner. Otherwise
	// rows step down x and columns down y, with s and t swapped in the corners.
	if (m_OverviewData.rotated)
	{
		const float xStep = W / columns, yStep = H / rows;
		float y = origin[1] + H / 2.0f;
		for (int row = 0; row < rows; ++row, y -= yStep)
		{
			float x = origin[0] - W / 2.0f;
			for (int column = 0; column < columns; ++column, x += xStep, ++frame)
			{
				tri->SpriteTexture(tile, picture ? frame : 0);
				tri->Begin(TRI_QUADS);
				Corner(tri, 0.0f, 0.0f, x, y, z);
				Corner(tri, 1.0f, 0.0f, x + xStep, y, z);
				Corner(tri, 1.0f, 1.0f, x + xStep, y - yStep, z);
				Corner(tri, 0.0f, 1.0f, x, y - yStep, z);
				tri->End();
				tri->RenderMode(kRenderNormal);
			}
		}
	}
	else
	{
		const float rowStep = W / columns, tileStep = H / rows;
		float x = origin[0] + H / 2.0f;
		for (int row = 0; row < rows; ++row, x -= rowStep)
		{
			float y = origin[1] + W / 2.0f;
			for (int column = 0; column < columns; ++column, y -= tileStep, ++frame)
			{
				tri->SpriteTexture(tile, picture ? frame : 0);
				tri->Begin(TRI_QUADS);
				Corner(tri, 0.0f, 0.0f, x, y, z);
				Corner(tri, 0.0f, 1.0f, x - rowStep, y, z);
				Corner(tri, 1.0f, 1.0f, x - rowStep, y - tileStep, z);
				Corner(tri, 1.0f, 0.0f, x, y - tileStep, z);
				tri->End();
				tri->RenderMode(kRenderNormal);
			}
		}
	}
}

void CHudSpectator::DrawOverviewEntities()
{
	const triangleapi_t *tri = gEngfuncs.pTriAPI;
	const float f = HeightFactor();
	const int colour = gHUD.m_iDefaultHUDColor;
	const float r = ((colour >> 16) & 0xFF) / 255.0f;
	const float g = ((colour >> 8) & 0xFF) / 255.0f;
	const float b = (colour & 0xFF) / 255.0f;

	tri->CullFace(TRI_NONE);
	// A z of −1 marks a player without a name position this frame; DrawPlayerNames skips those.
	for (vec3_t &pos : m_vPlayerPos)
		pos[2] = -1.0f;

	for (const overviewEntity_t &marker : m_OverviewEntities)
	{
		if (!marker.hSprite || marker.entity == nullptr)
			continue;
		cl_entity_t *ent = marker.entity;
		tri->RenderMode(kRenderTransTexture);
		tri->SpriteTexture(SpriteModel(marker.hSprite), 0);

		vec3_t forward, right, origin;
		gEngfuncs.pfnAngleVectors(ent->angles, forward, right, nullptr);
		_VectorCopy(ent->origin, origin);
		tri->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
		tri->Begin(TRI_QUADS);
		// Each row holds s, t, an offset along right and an offset along forward. Together they
		// make a 128-unit square turned with the entity's angles.
		const float corners[4][4] = {{1, 0, 64, 64}, {0, 0, 64, -64}, {0, 1, -64, -64}, {1, 1, -64, 64}};
		for (const auto &c : corners)
		{
			vec3_t point;
			VectorMA(origin, c[2], right, point);
			VectorMA(point, c[3], forward, point);
			Corner(tri, c[0], c[1], point[0], point[1], point[2] * f);
		}
		tri->End();

		// Only players get a stalk and a name position.
		if (!ent->player)
			continue;

		// The stalk is two crossed quads about 11 units wide. They run from just under the marker
		// down to the layer height, all scaled by the height factor.
		origin[2] *= f;
		const float top = origin[2] - f;
		const float bottom = f * m_OverviewData.layersHeights[0];
		tri->RenderMode(kRenderTransAdd);
		tri->SpriteTexture(SpriteModel(m_hsprBeam), 0);
		// Additive and tinted with the HUD colour, read as 0xRRGGBB, at 30 percent alpha.
		tri->Color4f(r, g, b, 0.3f);
		tri->Begin(TRI_QUADS);
		Corner(tri, 1.0f, 0.0f, origin[0] + 4, origin[1] + 4, top);
		Corner(tri, 0.0f, 0.0f, origin[0] - 4, origin[1] - 4, top);
		Corner(tri, 0.0f, 1.0f, origin[0] - 4, origin[1] - 4, bottom);
		Corner(tri, 1.0f, 1.0f, origin[0] + 4, origin[1] + 4, bottom);
		tri->End();
		tri->Begin(TRI_QUADS);
		Corner(tri, 1.0f, 0.0f, origin[0] - 4, origin[1] + 4, top);
		Corner(tri, 0.0f, 0.0f, origin[0] + 4, origin[1] - 4, top);
		Corner(tri, 0.0f, 1.0f, origin[0] + 4, origin[1] - 4, bottom);
		Corner(tri, 1.0f, 1.0f, origin[0] - 4, origin[1] + 4, bottom);
		tri->End();

		// The name sits below the marker by the marker's size on the screen.
		float sx, sy;
		// d is the screen length of a 32-unit diagonal step, so names sit closer to markers when
		// zoomed out. If the offset point cannot be projected, ox and oy stay at the marker and d
		// is 0.
		if (IsPlayerIndex(ent->index) && ScreenPoint(origin, sx, sy))
		{
			vec3_t offset = {origin[0] + 32.0f, origin[1] + 32.0f, origin[2]};
			float ox = sx, oy = sy;
			ScreenPoint(offset, ox, oy);
			const float d = sqrtf((sx - ox) * (sx - ox) + (sy - oy) * (sy - oy));
			// Indexed by entity index minus 1, matching DrawPlayerNames' i - 1.
			float *pos = m_vPlayerPos[ent->index - 1];
			pos[0] = sx;
			pos[1] = sy + d;
			pos[2] = 1.0f;
		}
	}

	const int inset = InsetMode();
	// The view cone needs both an inset and the cone cvar.
	if (inset == INSET_OFF || m_drawcone == nullptr || m_drawcone->value == 0.0f)
		return;

	vec3_t camera, angles;
	// The camera comes from the first case that matches: either view in in-eye mode, then either
	// view in free chase, then a roaming main view, and otherwise a locked chase.
	if (inset == INSET_IN_EYE || g_iUser1 == OBS_IN_EYE)
	{
		V_GetInEyePos(g_iUser2, camera, angles);
	}
	else if (inset == INSET_CHASE_FREE || g_iUser1 == OBS_CHASE_FREE)
	{
		V_GetChasePos(g_iUser2, v_cl_angles, camera, angles);
	}
	else if (g_iUser1 == OBS_ROAMING)
	{
		_VectorCopy(v_sim_org, camera);
		_VectorCopy(v_cl_angles, angles);
	}
	else
	{
		V_GetChasePos(g_iUser2, nullptr, camera, angles);
	}
	// Pitch is cleared so the cone lies flat. The 512-unit forward vector turned 45 degrees each
	// way spans a 90-degree wedge.
	angles[PITCH] = 0.0f;

	vec3_t forward, left, right;
	gEngfuncs.pfnAngleVectors(angles, forward, nullptr, nullptr);
	VectorScale(forward, 512.0f, forward);
	float matrix[3][4];
	const vec3_t turnLeft = {0.0f, 45.0f, 0.0f}, turnRight = {0.0f, -45.0f, 0.0f};
	AngleMatrix(turnLeft, matrix);
	VectorTransform(forward, matrix, left);
	AngleMatrix(turnRight, matrix);
	VectorTransform(forward, matrix, right);

	tri->RenderMode(kRenderTransAdd);
	tri->SpriteTexture(SpriteModel(m_hsprCamera), 0);
	tri->Color4f(r, g, b, 1.0f);
	tri->Begin(TRI_TRIANGLES);
	// Vertex heights are scaled by the height factor like the markers.
	Corner(tri, 0.0f, 0.0f, camera[0] + left[0], camera[1] + left[1], (camera[2] + left[2]) * f);
	Corner(tri, 0.0f, 1.0f, camera[0], camera[1], camera[2] * f);
	Corner(tri, 1.0f, 1.0f, camera[0] + right[0], camera[1] + right[1], (camera[2] + right[2]) * f);
	tri->End();
	tri->RenderMode(kRenderNormal);
}

void CHudSpectator::CheckOverviewEntities()
{
	const double now = gEngfuncs.GetClientTime();
	for (overviewEntity_t &marker : m_OverviewEntities)
	{
		// Any marker whose kill time is before now is zeroed, which frees its slot; free slots
		// hold 0 and are simply zeroed again.
		if (marker.killTime < now)
			memset(&marker, 0, sizeof(marker));
	}
}

bool CHudSpectator::AddOverviewEntityToList(HSPRITE sprite, cl_entity_t *ent, double killTime)
{
	// The first slot without an entity is taken. With all 128 slots in use the marker is dropped
	// and false is returned.
	for (overviewEntity_t &marker : m_OverviewEntities)
	{
		if (marker.entity == nullptr)
		{
			marker.hSprite = sprite;
			marker.entity = ent;
			marker.killTime = killTime;
			return true;
		}
	}
	return false;
}

bool CHudSpectator::AddOverviewEntity(int type, cl_entity_t *ent, const char *modelname)
{
	if (ent == nullptr)
		return false;
	HSPRITE sprite = 0;
	if (type == kEntityPlayer)
	{
		// A player whose state has solid 0 gets no marker.
		if (ent->curstate.solid == 0)
			return false;
		const extra_player_info_t *info = IsPlayerIndex(ent->index) ? &g_PlayerExtraInfo[ent->index] : nullptr;
		const int team = info ? info->teamnumber : 0;
		// The team sprite is chosen first, and carrying the bomb, or else being VIP, overrides it.
		// An index out of range gets the neutral sprite.
		sprite = team == 1 ? m_hsprPlayerRed : (team == 2 ? m_hsprPlayerBlue : m_hsprPlayer);
		if (info && info->has_c4)
			sprite = m_hsprPlayerC4;
		else if (info && info->vip)
			sprite = m_hsprPlayerVIP;
	}
	else if (modelname == nullptr)
	{
		return false;
	}
	else if (strcasecmp(modelname, "models/w_c4.mdl") == 0)
	{
		sprite = m_hsprBomb;
	}
	else if (strcasecmp(modelname, "models/w_backpack.mdl") == 0)
	{
		sprite = m_hsprBackpack;
	}
	else if (strstr(modelname, "models/hostage") || strstr(modelname, "models/scientist"))
	{
		sprite = m_hsprHostage;
	}
	else
	{
		return false;
	}
	// Rebuilt from the entity list every frame.
	return AddOverviewEntityToList(sprite, ent, gEngfuncs.GetClientTime() - 1.0);
}

void CHudSpectator::DeathMessage(int victim)
{
	cl_entity_t *ent = gEngfuncs.GetEntityByIndex(victim);
	if (ent != nullptr && ent->player)
		AddOverviewEntityToList(m_hsprPlayerDead, ent, gEngfuncs.GetClientTime() + 2.0);
}

void CHudSpectator::DrawPlayerNames()
{
	// Runs in the HUD pass and reads the screen positions DrawOverviewEntities stored during the
	// triangle pass.
	gHUD.m_Scoreboard.GetAllPlayersInfo();
	const float xScale = gHUD.m_scrinfo.iWidth / 640.0f;
	const float yScale = gHUD.m_scrinfo.iHeight / 480.0f;
	// The inset rectangle is taken from 640x480 units to pixels, rounded; X 4 at width 1280 gives
	// 8.
	const int left = Q_TruncateToInt(m_OverviewData.insetWindowX * xScale + 0.5f);
	const int top = Q_TruncateToInt(m_OverviewData.insetWindowY * yScale + 0.5f);
	const int right = Q_TruncateToInt((m_OverviewData.insetWindowX + m_OverviewData.insetWindowWidth) * xScale + 0.5f);
	const int bottom = Q_TruncateToInt((m_OverviewData.insetWindowY + m_OverviewData.insetWindowHeight) * yScale + 0.5f);
	const bool insetOn = InsetMode() != INSET_OFF;

	for (int i = 1; i <= MAX_PLAYERS; ++i)
	{
		const float *pos = m_vPlayerPos[i - 1];
		const char *name = g_PlayerInfoList[i].name;
		if (pos[2] < 0.0f || name == nullptr || name[0] == '\0')
			continue;
		// While the inset is on, names falling strictly inside its window are not drawn over it.
		if (insetOn && pos[0] > left && pos[0] < right && pos[1] > top && pos[1] < bottom)
			continue;
		char text[256];
		snprintf(text, sizeof(text), "%s", name);
		const float *colour = GetClientColor(i);
		DrawUtils::SetConsoleTextColor(colour[0], colour[1], colour[2]);
		// The name is shifted left 3 pixels per character, e.g. 30 pixels for a 10-character name.
		DrawUtils::DrawConsoleString(
			Q_TruncateToInt(Q_TruncateToInt(pos[0]) - 3.0 * static_cast<double>(strlen(text))), Q_TruncateToInt(pos[1]), text);
	}
}
