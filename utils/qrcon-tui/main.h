// Command line of qrcon-tui and its two modes.
#pragma once

#include <cstdio>

#include "utils/qrcon-tui/ui.h"

enum {
	ARGS_MAX_EXEC = 32,
};

struct args_t {
	char host[256];
	int port;
	int reconnect_ms; // 0 = never
	bool mouse;
	const char *exec[ARGS_MAX_EXEC];
	int exec_count;
	char target[300];
	ui_config_t ui;
	bool mcp;
};

bool ParseNumber(const char *text, long min, long max, int *out);
// host[:port], [v6]:port; fills host and, when one is given, port.
bool ParseAddress(args_t *args, const char *text);
void PrintUsage(FILE *stream, const char *program);
// -1 when the program goes on, otherwise its exit status (1 error, 0 after -h or -v).
int ParseArgs(args_t *args, int argc, char **argv);
int RunTUI(args_t *args);
// The MCP server mode.
int RunMCP(void);
int QrconMain(int argc, char **argv);
