// Stand-in for the weather records and messages until they are built.
#pragma once

class CEnvironment
{
public:
	void Initialize() {}
	void Reset() {}
	void RestoreWeather() {}
	void Clear() {}
	int MsgFunc_Rain(const char *pszName, int iSize, void *pbuf) { return 1; }
	int MsgFunc_Snow(const char *pszName, int iSize, void *pbuf) { return 1; }
	int MsgFunc_WeatherPos(const char *pszName, int iSize, void *pbuf) { return 1; }
	int MsgFunc_ReceiveW(const char *pszName, int iSize, void *pbuf) { return 1; }
};

extern CEnvironment g_Environment;
