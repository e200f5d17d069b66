#include "utils/qorv-clang-format/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "utils/qorv-clang-format/transform.h"

namespace {

constexpr size_t READ_BLOCK = 8192;

bool WriteAll(int fd, const char *data, size_t len)
{
	while (len > 0) {
		const ssize_t n = write(fd, data, len);
		if (n < 0) {
			if (errno == EINTR)
				continue;
			return false;
		}
		data += n;
		len -= static_cast<size_t>(n);
	}
	return true;
}

} // namespace

bool ReadTheFile(const char *path, qcf_buf_t *out)
{
	FILE *file = fopen(path, "rb");
	if (!file)
		return false;

	bool ok = true;
	for (;;) {
		if (out->len > SIZE_MAX - READ_BLOCK || !BufGrow(out, out->len + READ_BLOCK)) {
			ok = false;
			break;
		}
		const size_t n = fread(out->data + out->len, 1, READ_BLOCK, file);
		out->len += n;
		if (n < READ_BLOCK) {
			ok = !ferror(file);
			break;
		}
	}
	fclose(file);
	return ok;
}

bool WriteTheFile(const char *path, const char *data, size_t len)
{
	// The temporary file must sit next to the file that is really replaced, or the
	// rename would turn a symbolic link into a plain file.
	char *real = realpath(path, nullptr);
	if (!real)
		return false;
	const std::string target = real;
	free(real);

	struct stat st;
	if (stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
		return false;

	std::string temp = target + ".qcf-XXXXXX";
	const int fd = mkostemp(&temp[0], O_CLOEXEC);
	if (fd < 0)
		return false;

	// Keep the owner where we are allowed to (a file that is not ours to give away
	// becomes ours), then who may read and run it; the mode last, because a change
	// of owner clears the set-id bits.
	if (fchown(fd, st.st_uid, st.st_gid) != 0) {
	}
	bool ok = fchmod(fd, st.st_mode & 07777) == 0;
	ok = ok && WriteAll(fd, data, len) && fsync(fd) == 0;
	ok = close(fd) == 0 && ok;
	ok = ok && rename(temp.c_str(), target.c_str()) == 0;
	if (!ok)
		unlink(temp.c_str());
	return ok;
}

bool PostProcessFile(const char *path)
{
	qcf_buf_t text = {};
	qcf_buf_t result = {};
	bool ok = ReadTheFile(path, &text) && Transform(text.data, &result, text.len);
	// A file with nothing to collapse is left alone, so its time stamp does not
	// make the build think it changed.
	const bool same = ok && result.len == text.len && (text.len == 0 || memcmp(result.data, text.data, text.len) == 0);
	ok = ok && (same || WriteTheFile(path, result.data, result.len));
	BufFree(&text);
	BufFree(&result);
	return ok;
}
