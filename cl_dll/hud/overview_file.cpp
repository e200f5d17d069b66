// The overview layout of a level: "overviews/NAME.txt", and the picture it names.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "pm_shared/pm_math.h"
#include "public/float_to_int.h"

namespace {

constexpr size_t kTokenSize = 4096;

// The loaded file, given back to the engine on every way out of the parse.
class LoadedFile
{
public:
	explicit LoadedFile(const char *name) : m_data(gEngfuncs.COM_LoadFile(name, 5, nullptr)) {}
	~LoadedFile()
	{
		if (m_data)
			gEngfuncs.COM_FreeFile(m_data);
	}
	LoadedFile(const LoadedFile &) = delete;
	LoadedFile &operator=(const LoadedFile &) = delete;
	char *Text() const { return reinterpret_cast<char *>(m_data); }

private:
	byte *m_data;
};

float TokenFloat(const char *token)
{
	return static_cast<float>(strtod(token, nullptr));
}

// A whole number of the inset window, from 0 to the frame's side.
int InFrame(float value, int side)
{
	const int whole = Q_TruncateToInt(value);
	return whole < 0 ? 0 : whole > side ? side
										: whole;
}

// Walks the tokens of one file; Next() answers false at its end.
class Tokens
{
public:
	explicit Tokens(char *text) : m_data(text) {}
	bool Next()
	{
		if (m_data == nullptr)
		{
			m_token[0] = '\0';
			return false;
		}
		m_data = gEngfuncs.COM_ParseFile(m_data, m_token);
		return m_data != nullptr;
	}
	const char *Token() const { return m_token; }
	bool Is(const char *word) const { return strcasecmp(m_token, word) == 0; }
	// The next token as a number; an empty one reads as 0.
	float Float()
	{
		Next();
		return TokenFloat(m_token);
	}

private:
	char *m_data;
	char m_token[kTokenSize];
};

}  // namespace

void CHudSpectator::ClearOverview()
{
	memset(&m_OverviewData, 0, sizeof(m_OverviewData));
	m_OverviewData.zoom = 1.0f;
	m_OverviewData.insetWindowX = 4;
	m_OverviewData.insetWindowY = 4;
	m_OverviewData.insetWindowHeight = 180;
	m_OverviewData.insetWindowWidth = 240;
}

bool CHudSpectator::ParseOverviewFile()
{
	ClearOverview();
	const char *level = gEngfuncs.pfnGetLevelName ? gEngfuncs.pfnGetLevelName() : nullptr;
	snprintf(m_OverviewData.map, sizeof(m_OverviewData.map), "%s", level ? level : "");
	if (m_OverviewData.map[0] == '\0')
		return false;

	char shortName[64];
	HUD_MapNameFromLevel(m_OverviewData.map, shortName, sizeof(shortName));
	char filename[255];
	const int length = snprintf(filename, sizeof(filename), "overviews/%s.txt", shortName);
	// A name that does not fit names no file.
	const bool fits = length > 0 && static_cast<size_t>(length) < sizeof(filename);
	if (!fits)
		filename[0] = '\0';
	LoadedFile file(fits ? filename : nullptr);
	if (!fits || file.Text() == nullptr)
	{
		gEngfuncs.Con_Printf("Couldn't open file %s. Using default values for overiew mode.\n", filename);
		return false;
	}

	Tokens tokens(file.Text());
	auto fail = [&](const char *why, const char *key) {
		if (key)
		{
			gEngfuncs.Con_Printf("Error parsing overview file %s. (%s unknown)\n", filename, key);
		}
		else
		{
			gEngfuncs.Con_Printf("Error parsing overview file %s. %s\n", filename, why);
		}
		return false;
	};

	while (tokens.Next())
	{
		const bool global = tokens.Is("global");
		const bool layer = tokens.Is("layer");
		if (!global && !layer)
			continue;
		if (layer && m_OverviewData.layers >= 1)
			return fail("( too many layers )", nullptr);
		tokens.Next();
		if (!tokens.Is("{"))
			return fail("(expected { )", nullptr);

		// Up to the block's "}"; the end of the file inside a block is an empty key.
		while (true)
		{
			tokens.Next();
			if (tokens.Is("}"))
				break;
			if (global && tokens.Is("zoom"))
			{
				// A zoom of 0 or no number would divide by it: the default stays.
				const float zoom = tokens.Float();
				if (zoom != 0.0f && std::isfinite(zoom))
					m_OverviewData.zoom = zoom;
			}
			else if (global && tokens.Is("origin"))
			{
				for (float &c : m_OverviewData.origin)
					c = tokens.Float();
			}
			else if (global && tokens.Is("rotated"))
			{
				tokens.Next();
				m_OverviewData.rotated = strtol(tokens.Token(), nullptr, 10) != 0 ? 1 : 0;
			}
			else if (global && tokens.Is("inset"))
			{
				// The window lies in a 640 x 480 frame; held inside it, the sums and the
				// scalings to the screen that the view, the overview and the bars make of
				// it stay within an int.
				m_OverviewData.insetWindowX = InFrame(tokens.Float(), 640);
				m_OverviewData.insetWindowY = InFrame(tokens.Float(), 480);
				m_OverviewData.insetWindowWidth = InFrame(tokens.Float(), 640);
				m_OverviewData.insetWindowHeight = InFrame(tokens.Float(), 480);
			}
			else if (layer && tokens.Is("image"))
			{
				tokens.Next();
				Q_strncpy(m_OverviewData.layersImages[0], tokens.Token(), sizeof(m_OverviewData.layersImages[0]));
			}
			else if (layer && tokens.Is("height"))
			{
				m_OverviewData.layersHeights[0] = tokens.Float();
			}
			else
			{
				return fail(nullptr, tokens.Token());
			}
		}
		if (layer)
			++m_OverviewData.layers;
	}

	m_mapZoom = m_OverviewData.zoom;
	_VectorCopy(m_OverviewData.origin, m_mapOrigin);
	return true;
}

void CHudSpectator::LoadMapSprites()
{
	m_MapSprite = nullptr;
	if (m_OverviewData.layers > 0 && gEngfuncs.LoadMapSprite)
		m_MapSprite = gEngfuncs.LoadMapSprite(m_OverviewData.layersImages[0]);
}
