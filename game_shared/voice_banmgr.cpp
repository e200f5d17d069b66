/*
 * Keeps the muted IDs in 256 circular doubly linked lists, one per bucket, each headed by a
 * sentinel entry of m_PlayerHash whose m_pPrev and m_pNext point back at itself when the bucket is
 * empty. Clear empties every bucket without freeing anything, so it runs in the constructor and at
 * the end of Term, after the nodes are deleted. Init calls Term and refills the buckets from the
 * file; the lookups change them, and SaveState writes them back unless loading failed.
 */
#include "game_shared/voice_banmgr.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cl_dll/cl_dll.h"

namespace {

const char kBanFileName[] = "voice_ban.dt";

// Reads errno as it stands at the call, so callers must call it before anything else can change
// errno.
void Warn(const char *what, const char *path)
{
	if (gEngfuncs.Con_Printf != nullptr)
		gEngfuncs.Con_Printf("^3Warning: ^7%s %s: %s\n", what, path, strerror(errno));
}

// Writes all of size bytes, retrying short writes; false on any error.
bool WriteAll(int fd, const void *data, size_t size)
{
	const unsigned char *at = static_cast<const unsigned char *>(data);
	while (size > 0)
	{
		const ssize_t wrote = write(fd, at, size);
		if (wrote < 0 && errno == EINTR)
			continue;
		if (wrote <= 0)
			return false;
		at += wrote;
		size -= static_cast<size_t>(wrote);
	}
	return true;
}

}  // namespace

CVoiceBanMgr::CVoiceBanMgr() { Clear(); }

CVoiceBanMgr::~CVoiceBanMgr() { Term(); }

bool CVoiceBanMgr::BuildPath(char *dst, size_t dstSize, const char *gameDir)
{
	if (gameDir == nullptr)
		return false;
	const int length = snprintf(dst, dstSize, "%s/%s", gameDir, kBanFileName);
	// snprintf reports the length it wanted, so a value of dstSize or more means the path was cut
	// short.
	return length > 0 && static_cast<size_t>(length) < dstSize;
}

int CVoiceBanMgr::HashPlayerID(const char *playerID)
{
	// All 16 bytes count, so playerID must hold at least PLAYERID_SIZE bytes; for example sixteen
	// bytes of 0x11 sum to 272, and 272 & 0xFF puts the ID in bucket 16.
	int sum = 0;
	for (int i = 0; i < PLAYERID_SIZE; ++i)
		sum += static_cast<unsigned char>(playerID[i]);
	return sum & 0xFF;
}

bool CVoiceBanMgr::Init(const char *gameDir)
{
	Term();
	m_bLoadFailed = false;

	char path[256];
	if (!BuildPath(path, sizeof(path), gameDir))
	{
		m_bLoadFailed = true;  // a list we cannot name is never written either
		return true;
	}

	FILE *file = fopen(path, "rb");
	if (file == nullptr)
	{
		// A missing file is the normal first run: the list stays empty and a later save may create
		// it.
		if (errno != ENOENT)
		{
			m_bLoadFailed = true;
			Warn("cannot read the mute list", path);
		}
		return true;
	}

	unsigned char versionBytes[4];
	if (fread(versionBytes, 1, sizeof(versionBytes), file) == sizeof(versionBytes))
	{
		const int32_t version = static_cast<int32_t>(static_cast<uint32_t>(versionBytes[0]) |
			static_cast<uint32_t>(versionBytes[1]) << 8 |
			static_cast<uint32_t>(versionBytes[2]) << 16 |
			static_cast<uint32_t>(versionBytes[3]) << 24);
		// A short header or a different version leaves the list empty without marking a failure,
		// so the next save overwrites the file.
		if (version == BAN_FILE_VERSION)
		{
			// Records go straight to AddBannedPlayer with no duplicate check, unlike SetPlayerBan.
			char id[PLAYERID_SIZE];
			// Only whole records count; a trailing fragment is ignored.
			while (fread(id, 1, sizeof(id), file) == sizeof(id))
				AddBannedPlayer(id);
		}
	}
	if (ferror(file))
	{
		m_bLoadFailed = true;
		Warn("cannot read the mute list", path);
	}
	fclose(file);
	return true;
}

bool CVoiceBanMgr::SaveState(const char *gameDir)
{
	char path[256], tempPath[256 + 8];
	if (m_bLoadFailed || !BuildPath(path, sizeof(path), gameDir))
		return false;
	const int tempLength = snprintf(tempPath, sizeof(tempPath), "%s.XXXXXX", path);
	if (tempLength <= 0 || static_cast<size_t>(tempLength) >= sizeof(tempPath))
		return false;

	// A folder we cannot create a file in skips the save silently, as a file that cannot
	// be opened always did; from here on a failure is reported.
	const int fd = mkstemp(tempPath);
	if (fd < 0)
		return false;
	fchmod(fd, 0644);  // as a plainly created file would be, not private to us
	const unsigned char version[4] = {BAN_FILE_VERSION, 0, 0, 0};
	bool ok = WriteAll(fd, version, sizeof(version));
	for (int bucket = 0; ok && bucket < 256; ++bucket)
	{
		const BannedPlayer *head = &m_PlayerHash[bucket];
		for (const BannedPlayer *node = head->m_pNext; ok && node != head; node = node->m_pNext)
			ok = WriteAll(fd, node->m_PlayerID, PLAYERID_SIZE);
	}
	// The data is flushed before the rename, and close is called even when ok is already false, so
	// the descriptor is released on every path.
	ok = ok && fsync(fd) == 0;
	ok = close(fd) == 0 && ok;
	ok = ok && rename(tempPath, path) == 0;
	if (!ok)
	{
		// unlink may change errno, so the cause of the first failure is kept for Warn to print.
		const int failure = errno;
		unlink(tempPath);
		errno = failure;
		Warn("cannot save the mute list to", path);
	}
	return ok;
}

void CVoiceBanMgr::Term()
{
	for (BannedPlayer &head : m_PlayerHash)
	{
		BannedPlayer *node = head.m_pNext;
		while (node != &head)
		{
			BannedPlayer *next = node->m_pNext;
			delete node;
			node = next;
		}
	}
	Clear();
}

bool CVoiceBanMgr::GetPlayerBan(const char *playerID) { return InternalFindPlayerSquelch(playerID) != nullptr; }

void CVoiceBanMgr::SetPlayerBan(const char *playerID, bool bSquelch)
{
	if (bSquelch)
	{
		if (InternalFindPlayerSquelch(playerID) == nullptr)
			AddBannedPlayer(playerID);
		return;
	}
	// The node is unlinked from both neighbours before it is deleted; only the first matching
	// entry is removed.
	if (BannedPlayer *node = InternalFindPlayerSquelch(playerID))
	{
		node->m_pPrev->m_pNext = node->m_pNext;
		node->m_pNext->m_pPrev = node->m_pPrev;
		delete node;
	}
}

void CVoiceBanMgr::ForEachBannedPlayer(void (*callback)(const char *id))
{
	for (BannedPlayer &head : m_PlayerHash)
	{
		// The next pointer is read after the callback returns, so the callback must not remove the
		// entry it is given; each ID reaches it as 16 raw bytes, not a terminated string.
		for (BannedPlayer *node = head.m_pNext; node != &head; node = node->m_pNext)
			callback(reinterpret_cast<const char *>(node->m_PlayerID));
	}
}

CVoiceBanMgr::BannedPlayer *CVoiceBanMgr::InternalFindPlayerSquelch(const char *playerID)
{
	BannedPlayer *head = &m_PlayerHash[HashPlayerID(playerID)];
	for (BannedPlayer *node = head->m_pNext; node != head; node = node->m_pNext)
	{
		if (memcmp(node->m_PlayerID, playerID, PLAYERID_SIZE) == 0)
			return node;
	}
	return nullptr;
}

CVoiceBanMgr::BannedPlayer *CVoiceBanMgr::AddBannedPlayer(const char *playerID)
{
	BannedPlayer *node = new (std::nothrow) BannedPlayer;
	if (node == nullptr)
		return nullptr;
	memcpy(node->m_PlayerID, playerID, PLAYERID_SIZE);
	BannedPlayer *head = &m_PlayerHash[HashPlayerID(playerID)];
	// Inserting before the sentinel appends at the bucket's tail; when allocation fails the ID is
	// left out without a message.
	node->m_pNext = head;
	node->m_pPrev = head->m_pPrev;
	head->m_pPrev->m_pNext = node;
	head->m_pPrev = node;
	return node;
}

void CVoiceBanMgr::Clear()
{
	for (BannedPlayer &head : m_PlayerHash)
		head.m_pPrev = head.m_pNext = &head;
}
