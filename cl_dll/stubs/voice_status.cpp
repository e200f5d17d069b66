/*
 * Each getter returns one function-local static object, built on its first call and shared after
 * that.
 */
#include "cl_dll/stubs/voice_status.h"

CBMarkVoiceStatusHelper g_VoiceStatusHelper;

CVoiceStatus *GetClientVoice()
{
	static CVoiceStatus voice;
	return &voice;
}

CVoiceStatusHud *GetClientVoiceHud()
{
	static CVoiceStatusHud hud;
	return &hud;
}
