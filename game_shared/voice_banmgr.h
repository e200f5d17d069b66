// The players the local user has muted, by the 16-byte unique ID the engine reports, in
// 256 buckets by the sum of the ID's bytes. Kept in "voice_ban.dt" in the game folder:
// a signed 32-bit little-endian version (1), then the IDs one after the other to the end
// of the file, bucket by bucket, each bucket in the order its IDs were added.
#pragma once

#include <cstddef>

class CVoiceBanMgr
{
public:
	enum
	{
		PLAYERID_SIZE = 16,
		BAN_FILE_VERSION = 1
	};

	struct BannedPlayer
	{
		unsigned char m_PlayerID[PLAYERID_SIZE];
		BannedPlayer *m_pPrev;
		BannedPlayer *m_pNext;
	};

	CVoiceBanMgr();
	~CVoiceBanMgr();
	CVoiceBanMgr(const CVoiceBanMgr &) = delete;
	CVoiceBanMgr &operator=(const CVoiceBanMgr &) = delete;

	// Loads the list of gameDir. Only a missing file is an empty list: a file that cannot
	// be opened or read keeps the whole records read so far, and is then never saved
	// over. Always true.
	bool Init(const char *gameDir);
	void Term();

	// Writes the list to a temporary file beside "voice_ban.dt" and renames it over the
	// old one, so that a failed save leaves the old file as it was. False, with a warning
	// on the console, when the list was not saved.
	bool SaveState(const char *gameDir);

	bool GetPlayerBan(const char *playerID);
	void SetPlayerBan(const char *playerID, bool bSquelch);
	void ForEachBannedPlayer(void (*callback)(const char *id));

	// The file could not be opened or read: saving over it would lose what it holds.
	bool LoadFailed() const { return m_bLoadFailed; }

	// "gameDir/voice_ban.dt" into dst; false when it does not fit.
	static bool BuildPath(char *dst, size_t dstSize, const char *gameDir);
	static int HashPlayerID(const char *playerID);

protected:
	BannedPlayer *InternalFindPlayerSquelch(const char *playerID);
	BannedPlayer *AddBannedPlayer(const char *playerID);
	void Clear();

	BannedPlayer m_PlayerHash[256];
	bool m_bLoadFailed = false;
};
