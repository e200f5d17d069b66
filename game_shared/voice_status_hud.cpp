/*
 * Draws voice on the HUD and in the world. The voice status calls UpdateSpeakerStatus: the local
 * player's -2 toggles a talk icon in the lower right, and a remote player gets a label, reused
 * from the freed ones before a new one is made. RepositionLabels stacks the labels from
 * mid-screen. Draw paints the talk icon and the visible labels each frame, and CreateEntities adds
 * a speaker sprite above each talking player's head. Textures load only on the extended engine
 * (g_iQorv nonzero), so without it labels show a band and text but no icons.
 */
#include "game_shared/voice_status_hud.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "cl_dll/cl_dll.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/hud.h"
#include "cl_dll/localize/localize.h"
#include "cl_dll/input/camera.h"
#include "cl_dll/player_info.h"
#include "engine/image.h"
#include "engine/records.h"
#include "game_shared/voice_status.h"

int g_VoiceLabelIcon = 0;
CVoiceStatusHud g_VoiceStatusHud;

CVoiceStatusHud *GetClientVoiceHud() { return &g_VoiceStatusHud; }

namespace {

constexpr int kRenderFxNoDissipation = 14;
constexpr int kNoDrawEffect = 128;  // the entity is not drawn, so neither is its icon
constexpr int kEntityTypeNormal = 0;
constexpr size_t kLabelTextMax = 511;

char *CopyText(const char *text)
{
	return text != nullptr ? strdup(text) : nullptr;
}

// Binds a texture of the render interface for a blended 2D quad; only the extended
// engine has one.
bool BindForQuad(int texture)
{
	// Fails without drawing on the stock engine, so callers skip the quad.
	if (g_iQorv == 0 || gRenderAPI.GL_SelectTexture == nullptr || gRenderAPI.GL_Bind == nullptr)
		return false;
	gRenderAPI.GL_SelectTexture(0);
	gRenderAPI.GL_Bind(0, texture);
	gEngfuncs.pTriAPI->RenderMode(kRenderTransTexture);
	gEngfuncs.pTriAPI->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
	return true;
}

void ScaledQuad(int x1, int y1, int x2, int y2)
{
	// Coordinates are in HUD units and scaled to pixels here; with m_flScale 2, a quad spanning 10
	// to 42 draws from 20 to 84.
	const float s = gHUD.m_flScale;
	DrawUtils::Draw2DQuad(x1 * s, y1 * s, x2 * s, y2 * s);
}

// "#Voice_Location" with each "%s" (and "%" + one character + "s") taking the next of
// name and location; any other "%" is plain text. Never a format string.
void SubstituteLocation(char *dst, size_t dstSize, const char *format, const char *name, const char *location)
{
	// With format "%s @ %s", name "Red" and location "Bridge" the result is "Red @ Bridge"; "%-s"
	// also takes a value, skipping the one character between, and a third "%s" is copied as text
	// once both values are used. Output past dstSize - 1 is dropped and the result is always
	// terminated, so dstSize must be at least 1.
	const char *args[2] = {name, location};
	int used = 0;
	size_t out = 0;
	auto put = [&](char c) {
		if (out + 1 < dstSize)
			dst[out++] = c;
	};
	for (const char *p = format; *p != '\0'; ++p)
	{
		int skip = -1;
		if (p[0] == '%' && p[1] == 's')
			skip = 1;
		else if (p[0] == '%' && p[1] != '\0' && p[2] == 's')
			skip = 2;
		if (skip < 0 || used >= 2)
		{
			put(*p);
			continue;
		}
		for (const char *a = args[used++]; a != nullptr && *a != '\0'; ++a)
			put(*a);
		p += skip;
	}
	dst[out] = '\0';
}

}  // namespace

// Labels.

CVoiceLabel::~CVoiceLabel()
{
	free(m_locationString);
	free(m_playerName);
}

void CVoiceLabel::SetPlayerName(const char *name)
{
	free(m_playerName);
	m_playerName = CopyText(name);
	RebuildLabelText();
}

void CVoiceLabel::ClearLocation()
{
	if (m_locationString == nullptr)
		return;
	free(m_locationString);
	m_locationString = nullptr;
	RebuildLabelText();
}

void CVoiceLabel::SetLocation(const char *location)
{
	// A null or empty location removes the location part of the label.
	if (location == nullptr || location[0] == '\0')
	{
		ClearLocation();
		return;
	}
	const char *localized = Localize(location);
	// Localize returns its input when there is no translation, so only a changed string is stored,
	// and a string equal to the stored one skips the rebuild. An untranslated "#" key clears the
	// location; untranslated plain text leaves the label as it was.
	if (localized != nullptr && strcmp(localized, location) != 0)
	{
		if (m_locationString != nullptr && strcmp(m_locationString, localized) == 0)
			return;
		free(m_locationString);
		m_locationString = CopyText(localized);
		RebuildLabelText();
	}
	else if (location[0] == '#')
	{
		ClearLocation();
	}
}

void CVoiceLabel::RebuildLabelText()
{
	const size_t size = kLabelTextMax + 1;
	static_assert(sizeof(m_buf) == kLabelTextMax + 1, "labels hold 511 characters");
	if (m_playerName == nullptr)
	{
		m_buf[0] = '\0';
		return;
	}
	if (m_locationString == nullptr)
	{
		// Three trailing spaces pad the text width measured in RepositionLabels.
		snprintf(m_buf, size, "%s   ", m_playerName);
		return;
	}
	const char *format = Localize("#Voice_Location");
	// Falls back to a fixed "name @ location" when the localization has no "#Voice_Location"
	// entry.
	if (format == nullptr || strcmp(format, "#Voice_Location") == 0)
		snprintf(m_buf, size, "%s @ %s   ", m_playerName, m_locationString);
	else
		SubstituteLocation(m_buf, size, format, m_playerName, m_locationString);
}

void CVoiceLabel::Draw()
{
	if (!m_visible)
		return;
	gEngfuncs.pfnFillRGBABlend(x, y, wide, tall, m_bgColor.r, m_bgColor.g, m_bgColor.b, m_bgColor.a);
	// The icon is a square of side tall - 2, one unit below the top; the name starts just to its
	// right and is centred vertically: tall 32 and character height 16 put it 8 below the top.
	const int s = tall - 2;
	if (BindForQuad(g_VoiceLabelIcon))
		ScaledQuad(x, y + 1, x + s, y + s + 1);
	DrawUtils::DrawHudString(x + s + 1, y + (tall - gHUD.m_scrinfo.iCharHeight) / 2, x + s + 1 + wide, m_buf,
		m_fgColor.r, m_fgColor.g, m_fgColor.b, 0.0f);
}

// The voice HUD.

CVoiceStatusHud::~CVoiceStatusHud()
{
	// Labels are owned by the HUD; hiding one only frees it for reuse, so every label made lives
	// until here.
	for (int i = 0; i < m_Labels.Count(); ++i)
		delete m_Labels[i];
	m_Labels.Purge();
}

int CVoiceStatusHud::Init(IVoiceStatusHelper *pHelper, IVoiceStatus *pStatus)
{
	m_VoiceHeadModel = 0;
	m_pHelper = pHelper;
	m_pStatus = pStatus;
	m_iFlags = HUD_ACTIVE | HUD_THINK;
	gHUD.AddHudElem(this);
	// Both icons need the render interface; on the stock engine they stay 0 and are never drawn.
	if (g_iQorv != 0 && gRenderAPI.GL_LoadTexture != nullptr)
	{
		const int flags = TF_NEAREST | TF_CLAMP | TF_NOMIPMAP;
		m_pLocalPlayerTalkIcon = gRenderAPI.GL_LoadTexture("gfx/mgui/icntlk_pl.tga", nullptr, 0, flags);
		g_VoiceLabelIcon = gRenderAPI.GL_LoadTexture("gfx/mgui/speaker4.tga", nullptr, 0, flags);
	}
	m_LocalPlayerTalkIconVisible = false;
	return 1;
}

int CVoiceStatusHud::VidInit()
{
	m_VoiceHeadModelHeight = 45.0f;
	int length = 0;
	// The first token of scripts/voicemodel.txt, when it starts with a digit, replaces the 45-unit
	// height of the head sprite above the player's origin; "60" gives 60.
	if (byte *file = gEngfuncs.COM_LoadFile("scripts/voicemodel.txt", 5, &length))
	{
		char token[1024];
		token[0] = '\0';
		gEngfuncs.COM_ParseFile(reinterpret_cast<char *>(file), token);
		if (token[0] >= '0' && token[0] <= '9')
			m_VoiceHeadModelHeight = static_cast<float>(atof(token));
		gEngfuncs.COM_FreeFile(file);
	}
	m_VoiceHeadModel = gEngfuncs.pfnSPR_Load("sprites/voiceicon.spr");
	return 1;
}

void CVoiceStatusHud::CreateEntities()
{
	if (m_VoiceHeadModel == 0 || m_pStatus == nullptr)
		return;
	cl_entity_t *local = gEngfuncs.GetLocalPlayer();
	if (local == nullptr)
		return;

	int made = 0;
	for (int i = 0; i < VOICE_MAX_PLAYERS; ++i)
	{
		// Only players whose status is talking, which leaves out muted ones since a mute outranks
		// talking.
		if (m_pStatus->GetSpeakerStatus(i) != VOICE_SPEAKER_TALKING)
			continue;
		cl_entity_t *player = gEngfuncs.GetEntityByIndex(i + 1);
		// Skips players missing from the latest packet (an older message number than the local
		// player's) and those with the no-draw effect; the local player gets a sprite only in
		// third person.
		if (player == nullptr || player->curstate.messagenum < local->curstate.messagenum ||
			(player->curstate.effects & kNoDrawEffect) != 0)
			continue;
		if (player->index == local->index && !cam_thirdperson)
			continue;

		// The array is reused every frame and made rises at most once per loop pass, so it stays
		// within VOICE_MAX_PLAYERS; each slot is zeroed before use.
		cl_entity_t *icon = &m_VoiceHeadModels[made++];
		memset(icon, 0, sizeof(*icon));
		icon->curstate.frame = 0.0f;
		icon->curstate.rendermode = kRenderTransAdd;
		icon->curstate.renderamt = 255;
		icon->baseline.renderamt = 255;
		icon->curstate.renderfx = kRenderFxNoDissipation;
		icon->curstate.framerate = 1.0f;
		icon->curstate.scale = 0.5f;
		icon->model = const_cast<model_t *>(gEngfuncs.GetSpritePointer(m_VoiceHeadModel));
		icon->origin[0] = player->origin[0];
		icon->origin[1] = player->origin[1];
		icon->origin[2] = player->origin[2] + m_VoiceHeadModelHeight;
		gEngfuncs.CL_CreateVisibleEntity(kEntityTypeNormal, icon);
	}
}

void CVoiceStatusHud::UpdateLocation(int entindex, const char *location)
{
	if (entindex < 1)
		return;
	if (CVoiceLabel *label = FindVoiceLabel(entindex - 1))
	{
		label->SetLocation(location);
		RepositionLabels();
	}
}

void CVoiceStatusHud::UpdateSpeakerStatus(int entindex, bool bTalking)
{
	if (entindex == 0)
		return;
	if (entindex == -2)
	{
		// The icon's size comes from the render interface, which only the extended engine has.
		if (bTalking && m_pLocalPlayerTalkIcon != 0 && g_iQorv != 0 && gRenderAPI.RenderGetParm != nullptr)
		{
			// The icon sits 10 units from the right edge and is raised by the helper's ack-icon
			// height: on a 1024-wide screen a 64-wide icon starts at x 950.
			m_LocalPlayerTalkIconXSize = static_cast<int>(gRenderAPI.RenderGetParm(1, m_pLocalPlayerTalkIcon));
			m_LocalPlayerTalkIconYSize = static_cast<int>(gRenderAPI.RenderGetParm(2, m_pLocalPlayerTalkIcon));
			m_LocalPlayerTalkIconXPos = gHUD.m_scrinfo.iWidth - m_LocalPlayerTalkIconXSize - 10;
			m_LocalPlayerTalkIconYPos = gHUD.m_scrinfo.iHeight - (m_pHelper != nullptr ? m_pHelper->GetAckIconHeight() : 0) -
				m_LocalPlayerTalkIconYSize;
			m_LocalPlayerTalkIconVisible = true;
		}
		else if (!bTalking)
		{
			m_LocalPlayerTalkIconVisible = false;
		}
	}
	else if (entindex >= 1 && entindex <= MAX_PLAYERS)
	{
		CVoiceLabel *label = FindVoiceLabel(entindex - 1);
		// A talking player gets a label only once; its band takes the helper's colour at alpha
		// 180, and white when there is no helper.
		if (bTalking && label == nullptr)
		{
			label = GetFreeVoiceLabel();
			if (label != nullptr)
			{
				hud_player_info_t info = {};
				gEngfuncs.pfnGetPlayerInfo(entindex, &info);
				int color[3] = {255, 255, 255};
				if (m_pHelper != nullptr)
					m_pHelper->GetPlayerTextColor(entindex, color);
				label->SetBgColor({color[0], color[1], color[2], 180});
				label->SetFgColor({255, 255, 255, 255});
				label->SetPlayerName(info.name);
				label->SetLocation(m_pHelper != nullptr ? m_pHelper->GetPlayerLocation(entindex) : nullptr);
				label->m_clientindex = entindex - 1;
				label->m_visible = m_pHelper == nullptr || m_pHelper->CanShowSpeakerLabels();
			}
		}
		else if (!bTalking && label != nullptr)
		{
			label->m_visible = false;
			label->m_clientindex = -1;
		}
	}
	RepositionLabels();
}

void CVoiceStatusHud::RepositionLabels()
{
	// Every label, hidden or not, takes a slot, top down from mid-screen, each max(character
	// height, 32) tall with 2 between and right-aligned: on 1024x768 a 100-wide text with tall 32
	// gets x 886 and width 130, and the next label starts at y 418.
	int y = gHUD.m_scrinfo.iHeight / 2;
	for (int i = 0; i < m_Labels.Count(); ++i)
	{
		CVoiceLabel *label = m_Labels[i];
		const int w = DrawUtils::HudStringLen(label->m_buf, 1.0f);
		const int tall = gHUD.m_scrinfo.iCharHeight > 32 ? gHUD.m_scrinfo.iCharHeight : 32;
		label->SetBounds(gHUD.m_scrinfo.iWidth - w - tall - 6, y, w + tall - 2, tall);
		y += tall + 2;
	}
}

void CVoiceStatusHud::Shutdown()
{
	// The textures exist only on the extended engine, so only there are they freed.
	if (g_iQorv == 0 || gRenderAPI.GL_FreeTexture == nullptr)
		return;
	gRenderAPI.GL_FreeTexture(m_pLocalPlayerTalkIcon);
	gRenderAPI.GL_FreeTexture(g_VoiceLabelIcon);
}

int CVoiceStatusHud::Draw(float flTime)
{
	if (m_LocalPlayerTalkIconVisible && m_pLocalPlayerTalkIcon != 0 && BindForQuad(m_pLocalPlayerTalkIcon))
	{
		ScaledQuad(m_LocalPlayerTalkIconXPos, m_LocalPlayerTalkIconYPos,
			m_LocalPlayerTalkIconXPos + m_LocalPlayerTalkIconXSize,
			m_LocalPlayerTalkIconYPos + m_LocalPlayerTalkIconYSize);
	}
	for (int i = 0; i < m_Labels.Count(); ++i)
		m_Labels[i]->Draw();
	return 1;
}

CVoiceLabel *CVoiceStatusHud::FindVoiceLabel(int clientindex)
{
	for (int i = 0; i < m_Labels.Count(); ++i)
	{
		if (m_Labels[i]->m_clientindex == clientindex)
			return m_Labels[i];
	}
	return nullptr;
}

CVoiceLabel *CVoiceStatusHud::GetFreeVoiceLabel()
{
	// A label with client index -1 was freed when its player stopped talking, and it is reused
	// before a new one is allocated.
	if (CVoiceLabel *label = FindVoiceLabel(-1))
		return label;
	CVoiceLabel *label = new (std::nothrow) CVoiceLabel;
	if (label == nullptr)
		return nullptr;
	// If the list cannot grow, the new label is deleted and null returned, so the talker simply
	// gets no label.
	if (m_Labels.AddToTail(label) < 0)
	{
		delete label;
		return nullptr;
	}
	return label;
}
