#include "utils/qorv-clang-format/config.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "public/crtlib.h"
#include "utils/qorv-clang-format/buf.h"
#include "utils/qorv-clang-format/files.h"

namespace {

constexpr char KEY_COLLAPSE_PARENS[] = "QorvCollapseParens";

// Longest directory we start from, and the size of every candidate path.
constexpr size_t MAX_PATH_LEN = 1024;

bool IsBlank(char c)
{
	return c == ' ' || c == '\t';
}

// One line without its line feed: "# QorvCollapseParens: true". Only the first
// four or five characters of the value count.
void ParseConfigLine(qcf_config_t *config, const char *line, size_t len)
{
	size_t p = 0;
	while (p < len && IsBlank(line[p]))
		p++;
	if (p >= len || line[p] != '#')
		return;
	p++;
	while (p < len && IsBlank(line[p]))
		p++;

	const size_t key_len = sizeof(KEY_COLLAPSE_PARENS) - 1;
	if (len - p < key_len || memcmp(line + p, KEY_COLLAPSE_PARENS, key_len) != 0)
		return;
	p += key_len;
	while (p < len && IsBlank(line[p]))
		p++;
	if (p >= len || line[p] != ':')
		return;
	p++;
	while (p < len && IsBlank(line[p]))
		p++;

	if (len - p >= 4 && memcmp(line + p, "true", 4) == 0)
		config->collapse_parens = true;
	else if (len - p >= 5 && memcmp(line + p, "false", 5) == 0)
		config->collapse_parens = false;
}

} // namespace

qcf_config_t ConfigDefault()
{
	qcf_config_t config;
	config.collapse_parens = false;
	return config;
}

void ParseConfigText(qcf_config_t *config, const char *text, size_t len)
{
	size_t start = 0;
	while (start < len) {
		const void *lf = memchr(text + start, '\n', len - start);
		const size_t end = lf ? static_cast<size_t>(static_cast<const char *>(lf) - text) : len;
		ParseConfigLine(config, text + start, end - start);
		start = end + 1;
	}
}

bool IsRegularFile(const char *path, void *context)
{
	struct stat st;
	return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

bool FindConfig(const char *start, char *path, size_t size, qcf_is_file_fn is_file, void *context)
{
	char dir[MAX_PATH_LEN];
	if (strlen(start) >= sizeof(dir))
		return false;
	Q_strncpy(dir, start, sizeof(dir));

	for (;;) {
		// The root itself is never a candidate: "/" has only its leading slash.
		char *slash = strrchr(dir, '/');
		if (!slash || (slash == dir && dir[1] == '\0'))
			return false;

		// A path cut short by the buffer is tested as it is; it simply will not be found.
		Q_snprintf(path, size, "%s/.clang-format", dir);
		if (is_file(path, context))
			return true;

		if (slash == dir)
			return false;
		*slash = '\0';
	}
}

qcf_config_t LoadConfig()
{
	qcf_config_t config = ConfigDefault();

	char dir[MAX_PATH_LEN];
	if (!getcwd(dir, sizeof(dir)))
		return config;

	char path[MAX_PATH_LEN];
	if (!FindConfig(dir, path, sizeof(path)))
		return config;

	qcf_buf_t text = {};
	if (ReadTheFile(path, &text))
		ParseConfigText(&config, text.data, text.len);
	BufFree(&text);
	return config;
}
