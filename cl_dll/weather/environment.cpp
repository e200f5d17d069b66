// The weather records: the four messages, the level's default weather, and the
// manager's lifecycle.
#include "cl_dll/weather/environment.h"

#include <algorithm>
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "cl_dll/parsemsg.h"

// The single weather manager that the message handlers and the frame update share.
CEnvironment g_Environment;

namespace {

// Default sprites. Each one is loaded once into its cache member and reused until Reset.
const char kRainSprite[] = "sprites/effects/rain.spr";
const char kGasPuffSprite[] = "sprites/gas_puff_01.spr";
const char kSplashSprite[] = "sprites/wsplash3.spr";
const char kRippleSprite[] = "sprites/effects/ripple.spr";
const char kSnowSprite[] = "sprites/effects/snowflake.spr";

// Turns a light byte of 1, 2 or 3 into 16, 32 or 64. Any other value gives no flag.
int16_t LightFlag(int byte)
{
	switch (byte)
	{
	case 1: return 16;
	case 2: return 32;
	case 3: return 64;
	default: return 0;
	}
}

// The look of one particle kind, as the messages send it: render mode, brightness,
// colour and light, each under its own test.
void ReadLook(BufferReader &reader, ParticleParams &params)
{
	// A zero field keeps the default. All three colour bytes are always read, so the reader stays
	// aligned even when 0,0,0 leaves the colour alone.
	if (const int mode = reader.ReadByte())
		params.renderMode = static_cast<uint8_t>(mode);
	if (const int brightness = reader.ReadByte())
		params.brightness = static_cast<uint8_t>(brightness);
	const int r = reader.ReadByte(), g = reader.ReadByte(), b = reader.ReadByte();
	if (r || g || b)
		params.color = Vector(r, g, b);
	if (const int light = reader.ReadByte())
		params.lightFlag = LightFlag(light);
}

void ReadSizes(BufferReader &reader, ParticleParams &params)
{
	// Only positive sizes replace the defaults.
	if (const int low = reader.ReadShort(); low > 0)
		params.minSize = low;
	if (const int high = reader.ReadShort(); high > 0)
		params.maxSize = high;
}

void ReadHundredths(BufferReader &reader, float &into)
{
	// Shorts carry hundredths, so 150 becomes 1.5. A zero or negative value keeps the default.
	const float value = reader.ReadShort() / 100.0f;
	if (value > 0)
		into = value;
}

void ReadVector(BufferReader &reader, Vector &v)
{
	v.x = reader.ReadFloat();
	v.y = reader.ReadFloat();
	v.z = reader.ReadFloat();
}

// Reads the head both "Rain" and "Snow" start with; false when the record is removed.
bool ReadHead(BufferReader &reader, WeatherData &area)
{
	// Fields are read strictly in message order. Without WEATHER_ON the read stops after the index
	// and flags, and the caller removes that index.
	area.entIndex = reader.ReadLong();
	area.flags = static_cast<int16_t>(reader.ReadShort());
	if (!(area.flags & WEATHER_ON))
		return false;
	if (const int intensity = reader.ReadShort(); intensity > 0)
		area.intensity = static_cast<int16_t>(intensity);
	ReadHundredths(reader, area.updatePeriod);
	// A volume reads its box and skips distance, heights and location.
	if (area.flags & WEATHER_VOLUME)
	{
		ReadVector(reader, area.absmin);
		ReadVector(reader, area.absmax);
		return true;
	}
	if (const int distance = reader.ReadShort(); distance > 0)
		area.distance = static_cast<int16_t>(distance);
	if (const int low = reader.ReadShort(); low > 0)
		area.minHeight = static_cast<int16_t>(low);
	if (const int high = reader.ReadShort(); high > 0)
		area.maxHeight = static_cast<int16_t>(high);
	if (area.flags & WEATHER_POINT)
		ReadVector(reader, area.location);
	return true;
}

// A plain relative name: nothing that climbs out of the game folder or names a drive.
bool PlainSpriteName(const char *name)
{
	// Rejects names that start with '/', contain '..', contain a backslash or contain a colon. For
	// example, 'sprites/a.spr' passes and '../a.spr' does not.
	return name[0] != '/' && std::strstr(name, "..") == nullptr && std::strchr(name, '\\') == nullptr &&
		std::strchr(name, ':') == nullptr;
}

template <typename Record>
bool Has(const std::vector<Record> &records, int entIndex)
{
	return std::any_of(records.begin(), records.end(), [entIndex](const Record &r) { return r.entIndex == entIndex; });
}

template <typename Record>
void Add(std::vector<Record> &records, const Record &record, const char *kind)
{
	// On a duplicate index the existing record is kept and the new one is dropped with a console
	// note.
	if (Has(records, record.entIndex))
	{
		gEngfuncs.Con_Printf("%s with index %d already exists!\n", kind, record.entIndex);
		return;
	}
	// A server cannot make the client keep unbounded areas.
	if (records.size() >= CEnvironment::kMaxRecords)
	{
		gEngfuncs.Con_Printf("%s with index %d ignored: %d areas already\n", kind, record.entIndex,
			static_cast<int>(CEnvironment::kMaxRecords));
		return;
	}
	records.push_back(record);
}

template <typename Record>
void Remove(std::vector<Record> &records, int entIndex)
{
	const auto found =
		std::find_if(records.begin(), records.end(), [entIndex](const Record &r) { return r.entIndex == entIndex; });
	if (found != records.end())
		records.erase(found);
}

}  // namespace

model_t *CEnvironment::LoadSprite(const char *name)
{
	const HSPRITE sprite = gEngfuncs.pfnSPR_Load(name);
	// The engine returns a const pointer, so the cast lets the cached members hold it.
	return const_cast<model_t *>(gEngfuncs.GetSpritePointer(sprite));
}

model_t *CEnvironment::MessageSprite(const char *name, model_t *&cached, const char *fallback)
{
	// A named sprite loads on every message and is not cached. Only the fallback is cached, so a
	// default loads once until Reset clears the caches.
	if (name[0] != '\0' && PlainSpriteName(name))
		return LoadSprite(name);
	if (cached == nullptr)
		cached = LoadSprite(fallback);
	return cached;
}

RainData CEnvironment::DefaultRain()
{
	RainData rain;
	// Empty names force each cached fallback.
	rain.rainSprite = MessageSprite("", m_pRainSprite, kRainSprite);
	rain.windPuffSprite = MessageSprite("", m_pGasPuffSprite, kGasPuffSprite);
	rain.splashSprite = MessageSprite("", m_pRainSplash, kSplashSprite);
	rain.rippleSprite = MessageSprite("", m_pRipple, kRippleSprite);
	return rain;
}

SnowData CEnvironment::DefaultSnow()
{
	SnowData snow;
	snow.snowSprite = MessageSprite("", m_pSnowSprite, kSnowSprite);
	return snow;
}

int CEnvironment::MsgFunc_Rain(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	RainData rain;
	if (!ReadHead(reader, rain))
	{
		// A record without WEATHER_ON removes any rain with that index and ends the message.
		RemoveRain(rain.entIndex);
		return 1;
	}
	ParticleParams &drop = rain.raindropParticleParams;
	// One size sets both bounds. The drop length becomes a stretch ratio: size 4 with length 20
	// gives 5. Without a size, the default minimum size is the divisor.
	const int size = reader.ReadShort();
	if (size > 0)
		drop.minSize = drop.maxSize = size;
	if (const int length = reader.ReadShort(); length > 0)
		rain.raindropStretchY = static_cast<float>(length) / (size > 0 ? size : drop.minSize);
	ReadLook(reader, drop);
	// Speeds replace the defaults for any non-zero value, negative included, since the falling
	// speed later uses magnitudes.
	if (const int low = reader.ReadShort())
		rain.raindropMinSpeed = low;
	if (const int high = reader.ReadShort())
		rain.raindropMaxSpeed = high;
	ReadHundredths(reader, rain.raindropLife);

	ReadSizes(reader, rain.windParticleParams);
	ReadLook(reader, rain.windParticleParams);
	ReadHundredths(reader, rain.windpuffLife);
	ReadSizes(reader, rain.splashParticleParams);
	ReadLook(reader, rain.splashParticleParams);
	if (const int ripple = reader.ReadShort(); ripple > 0)
		rain.rippleParticleParams.minSize = rain.rippleParticleParams.maxSize = ripple;
	ReadLook(reader, rain.rippleParticleParams);

	// All four names are always read so the later strings stay aligned. The record's own tests
	// decide whether the puff, splash and ripple sprites are set.
	rain.rainSprite = MessageSprite(reader.ReadString(), m_pRainSprite, kRainSprite);
	const char *puff = reader.ReadString();
	if (rain.WindPuffsAllowed())
		rain.windPuffSprite = MessageSprite(puff, m_pGasPuffSprite, kGasPuffSprite);
	const char *splash = reader.ReadString();
	if (rain.SplashesAllowed())
		rain.splashSprite = MessageSprite(splash, m_pRainSplash, kSplashSprite);
	const char *ripple = reader.ReadString();
	if (rain.RipplesAllowed())
		rain.rippleSprite = MessageSprite(ripple, m_pRipple, kRippleSprite);
	AddRain(rain);
	return 1;
}

int CEnvironment::MsgFunc_Snow(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	SnowData snow;
	if (!ReadHead(reader, snow))
	{
		RemoveSnow(snow.entIndex);
		return 1;
	}
	ReadSizes(reader, snow.snowflakeParticleParams);
	ReadLook(reader, snow.snowflakeParticleParams);
	if (const int low = reader.ReadShort())
		snow.snowflakeMinSpeed = low;
	if (const int high = reader.ReadShort())
		snow.snowflakeMaxSpeed = high;
	ReadHundredths(reader, snow.snowflakeLife);
	snow.snowSprite = MessageSprite(reader.ReadString(), m_pSnowSprite, kSnowSprite);
	AddSnow(snow);
	return 1;
}

int CEnvironment::MsgFunc_WeatherPos(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	// Rain is searched before snow and the first match wins. An unknown index ends the message
	// with the rest unread.
	const int entIndex = reader.ReadLong();
	const int mode = reader.ReadByte();
	WeatherData *area = nullptr;
	for (RainData &rain : m_rains)
		if (!area && rain.entIndex == entIndex)
			area = &rain;
	for (SnowData &snow : m_snows)
		if (!area && snow.entIndex == entIndex)
			area = &snow;
	if (area == nullptr)
		return 1;
	// Mode 0 moves the point location; any other mode replaces the box.
	if (mode == 0)
	{
		ReadVector(reader, area->location);
	}
	else
	{
		ReadVector(reader, area->absmin);
		ReadVector(reader, area->absmax);
	}
	return 1;
}

int CEnvironment::MsgFunc_ReceiveW(const char *pszName, int iSize, void *pbuf)
{
	// An empty message, or one without a buffer, is ignored.
	if (iSize <= 0 || pbuf == nullptr)
		return 1;
	BufferReader reader(pszName, pbuf, iSize);
	switch (reader.ReadByte())
	{
	case 0:
		// The saved type is what RestoreWeather adds again. Type 0 removes rain and snow with
		// index 0.
		m_iSavedWeatherType = 0;
		RemoveRain(0);
		RemoveSnow(0);
		break;
	case 1:
		m_iSavedWeatherType = 1;
		AddRain(DefaultRain());
		break;
	case 2:
		m_iSavedWeatherType = 2;
		AddSnow(DefaultSnow());
		break;
	default: break;
	}
	return 1;
}

void CEnvironment::AddRain(const RainData &rain)
{
	// Add enforces one record per index and the kMaxRecords cap.
	Add(m_rains, rain, "Rain");
}

void CEnvironment::AddSnow(const SnowData &snow)
{
	Add(m_snows, snow, "Snow");
}

void CEnvironment::RemoveRain(int entIndex)
{
	Remove(m_rains, entIndex);
}

void CEnvironment::RemoveSnow(int entIndex)
{
	Remove(m_snows, entIndex);
}

void CEnvironment::Clear()
{
	m_rains.clear();
	m_snows.clear();
}

void CEnvironment::Reset()
{
	// Clearing the caches makes the next default load its sprite again. The wind starts as a
	// random horizontal vector with each component in -80..80, and a wind change is due at once.
	m_pRainSprite = m_pGasPuffSprite = m_pRainSplash = m_pRipple = m_pSnowSprite = nullptr;
	Clear();
	m_vecWeatherOrigin = Vector();
	m_vecWind = RandomHorizontal(-80, 80);
	m_vecDesiredWindDirection = RandomHorizontal(-80, 80);
	m_flNextWindChangeTime = gEngfuncs.GetClientTime();
}

void CEnvironment::Initialize()
{
	Reset();
	// A missing HUD variable counts as 0.
	m_flWeatherValue = gHUD.cl_weather ? gHUD.cl_weather->value : 0.0f;
	m_iSavedWeatherType = 0;
	const struct
	{
		const char *name, *value;
	} variables[] = {{"gl_snow_speed", "0"}, {"gl_snow_rate", "512"}, {"gl_snow_distance", "1024"},
		{"gl_snow_melttime", "0"}, {"gl_snow_size", "0"}};
	// Each snow variable is registered only when absent, so an existing value survives.
	for (const auto &v : variables)
		if (gEngfuncs.pfnGetCvarPointer(v.name) == nullptr)
			gEngfuncs.pfnRegisterVariable(v.name, v.value, 1);
	RestoreWeather();
}

void CEnvironment::RestoreWeather()
{
	// Type 1 adds the default rain, type 2 the default snow, and any other type adds nothing.
	if (m_iSavedWeatherType == 1)
		AddRain(DefaultRain());
	else if (m_iSavedWeatherType == 2)
		AddSnow(DefaultSnow());
}
