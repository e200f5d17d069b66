// Stand-in until the MCP server mode is built.
#include <cstdio>

#include "utils/qrcon-tui/main.h"

int RunMCP(void)
{
	fputs("qrcon-tui: the MCP server mode is not available in this build\n", stderr);
	return 1;
}
