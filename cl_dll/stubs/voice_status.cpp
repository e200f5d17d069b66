#include "cl_dll/stubs/voice_status.h"

CBMarkVoiceStatusHelper g_VoiceStatusHelper;

CVoiceStatus *GetClientVoice()
{
	static CVoiceStatus voice;
	return &voice;
}
