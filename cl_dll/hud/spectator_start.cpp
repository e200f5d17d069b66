// The spectator's start camera: the first camera or start spot of the level's entity text.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "engine/cl_entity.h"
#include "engine/model.h"
#include "pm_shared/pm_math.h"
#include "pm_shared/pm_shared.h"
#include "public/crtlib.h"

namespace {

// As large as the client's other token buffers; the engine cuts its tokens shorter.
constexpr size_t kTokenSize = 4096;

// Returns the entity text of the world model, which is entity 0. It gives null when the engine has
// no entity lookup or no map model is loaded, and the search then finds nothing.
const char *WorldEntityText()
{
	const cl_entity_t *world = gEngfuncs.GetEntityByIndex ? gEngfuncs.GetEntityByIndex(0) : nullptr;
	if (world == nullptr || world->model == nullptr)
		return nullptr;
	return world->model->entities;
}

}  // namespace

// The classes in kStarts are tried in order and the first with a match wins, so a trigger_camera
// beats any player start. If none matches, the camera sits at the origin with zero angles. In
// every case the result is also copied into the jump origin and angles.
void CHudSpectator::SetSpectatorStartPosition()
{
	static const char *const kStarts[] = {"trigger_camera", "info_player_start", "info_player_deathmatch", "info_player_coop"};
	bool found = false;
	for (const char *name : kStarts)
	{
		// On a miss UTIL_FindEntityInMap leaves origin and angles untouched, so only a hit changes
		// them before the fallback below.
		if (UTIL_FindEntityInMap(name, m_cameraOrigin, m_cameraAngles))
		{
			found = true;
			break;
		}
	}
	if (!found)
	{
		_VectorCopy(vec3_origin, m_cameraOrigin);
		_VectorCopy(vec3_origin, m_cameraAngles);
	}
	_VectorCopy(m_cameraOrigin, vJumpOrigin);
	_VectorCopy(m_cameraAngles, vJumpAngles);
	iJumpSpectator = 1;
}

// Reads the entity text one brace block at a time, each a list of key/value token pairs. A block's
// values are kept until its closing brace and copied out only if its classname equals name, so the
// first matching block wins. The search returns false at the end of the text, at a stray top-level
// '}', or on malformed text, leaving origin and angle as they were.
bool CHudSpectator::UTIL_FindEntityInMap(const char *name, float *origin, float *angle)
{
	const char *text = WorldEntityText();
	if (text == nullptr || name == nullptr)
		return false;
	// The tokenizer takes a writable pointer but only reads.
	char *data = const_cast<char *>(text);
	// Static, so every call shares these buffers instead of using stack space.
	static char token[kTokenSize];
	static char keyname[256];

	while (true)
	{
		data = gEngfuncs.COM_ParseFile(data, token);
		if (data == nullptr || token[0] == '}')
			return false;
		if (token[0] != '{')
		{
			gEngfuncs.Con_DPrintf("UTIL_FindEntityInMap: expected {\n");
			return false;
		}

		// A block's own values only: a start spot without angles looks straight ahead.
		bool marked = false;
		vec3_t blockOrigin = {}, blockAngles = {};
		while (true)
		{
			data = gEngfuncs.COM_ParseFile(data, token);
			if (token[0] == '}')
				break;
			if (data == nullptr)
			{
				gEngfuncs.Con_DPrintf("UTIL_FindEntityInMap: EOF without closing brace\n");
				return false;
			}
			// The key is copied out because the next parse overwrites token. Trailing spaces are
			// trimmed, so "origin " still matches "origin".
			Q_strncpy(keyname, token, sizeof(keyname));
			for (size_t n = strlen(keyname); n > 0 && keyname[n - 1] == ' '; --n)
				keyname[n - 1] = '\0';

			data = gEngfuncs.COM_ParseFile(data, token);
			if (data == nullptr)
			{
				gEngfuncs.Con_DPrintf("UTIL_FindEntityInMap: EOF without closing brace\n");
				return false;
			}
			if (token[0] == '}')
			{
				gEngfuncs.Con_DPrintf("UTIL_FindEntityInMap: closing brace without data");
				return false;
			}

			// Keys may come in any order, since origin and angles are held until the block ends. A
			// classname after the origin still counts.
			if (strcmp(keyname, "classname") == 0)
			{
				if (strcmp(token, name) == 0)
					marked = true;
			}
			else if (strcmp(keyname, "angle") == 0)
			{
				// Worked values: "90" gives pitch 0 and yaw 90; "-1" gives pitch -90; "-2" gives
				// pitch 90. Text that is not a number parses as 0, which gives yaw 0.
				const float a = static_cast<float>(strtod(token, nullptr));
				if (a >= 0.0f)
				{
					blockAngles[0] = 0.0f;
					blockAngles[1] = a;
				}
				else
				{
					// An integer part of -1 looks up, any other negative angle (or none) down.
					blockAngles[0] = (a > -2.0f && a <= -1.0f) ? -90.0f : 90.0f;
					blockAngles[1] = 0.0f;
				}
				blockAngles[2] = 0.0f;
			}
			else if (strcmp(keyname, "angles") == 0)
			{
				// Both "angle" and "angles" overwrite the block's angles, so whichever comes last
				// in the block wins.
				UTIL_StringToVector(blockAngles, token);
			}
			else if (strcmp(keyname, "origin") == 0)
			{
				UTIL_StringToVector(blockOrigin, token);
			}
		}
		if (marked)
		{
			_VectorCopy(blockOrigin, origin);
			_VectorCopy(blockAngles, angle);
			return true;
		}
	}
}

// Fills the three components from space-separated numbers and zeroes any that could not be parsed.
// For example, "10 20" gives 10, 20, 0 and a null string gives 0, 0, 0. The copy into 128 bytes
// cuts longer text.
void CHudSpectator::UTIL_StringToVector(float *pVector, const char *pString)
{
	char text[128];
	snprintf(text, sizeof(text), "%s", pString ? pString : "");
	char *p = text;
	int j = 0;
	for (; j < 3; ++j)
	{
		char *end = nullptr;
		const double value = strtod(p, &end);
		if (end == p)
			break;
		pVector[j] = static_cast<float>(value);
		p = end;
		// Only a single space counts as a separator. With "10,20,30" the 10 is kept and the ','
		// ends parsing, giving 10, 0, 0; the ++j keeps the stored value from being zeroed below.
		if (*p != ' ')
		{
			++j;
			break;
		}
		++p;
	}
	for (; j < 3; ++j)
		pVector[j] = 0.0f;
}
