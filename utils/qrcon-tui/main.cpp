// qrcon-tui: command line, the choice of mode, and the terminal client's loop.
#include "utils/qrcon-tui/main.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "utils/qrcon-tui/build_number.h"
#include "utils/qrcon-tui/qstr.h"

// The process's single connection and screen; RunTUI passes their addresses to UI_Init and
// Net_Init.
net_t net;
ui_t ui;

static const char *DEFAULT_HOST = "127.0.0.1";
static const int DEFAULT_PORT = 27000;
static const int DEFAULT_RECONNECT_MS = 3000;
static const int DEFAULT_SCROLLBACK = 20000;
static const int CONNECT_TIMEOUT_MS = 5000;
static const int DRAW_INTERVAL_MS = 16;
static const int IDLE_WAKE_MS = 1000;

bool ParseNumber(const char *text, long min, long max, int *out)
{
	char *end = nullptr;
	errno = 0;
	const long v = strtol(text, &end, 10);
	// Whole text in base 10, in range, bounds inclusive: "70000" with max 65535 and "12x" both
	// fail. *out changes only on success.
	if (end == text || *end != '\0' || errno == ERANGE || v < min || v > max)
		return false;
	*out = (int)v;
	return true;
}

bool ParseAddress(args_t *args, const char *text)
{
	const char *host = text;
	size_t host_len;
	const char *port = nullptr;

	// "[::1]:27000" gives host ::1 and port 27000. Any byte after ']' except ':' is refused.
	if (text[0] == '[') {
		const char *close = strchr(text, ']');
		if (!close)
			return false;
		host = text + 1;
		host_len = (size_t)(close - host);
		if (close[1] == ':')
			port = close + 2;
		else if (close[1] != '\0')
			return false;
	}
	else {
		const char *colon = strchr(text, ':');
		// Exactly one colon splits host and port: "box:80". A second colon makes all of it the
		// host, as in "::1".
		if (colon && !strchr(colon + 1, ':')) {
			host_len = (size_t)(colon - text);
			port = colon + 1;
		}
		else {
			// No colon, or a bare IPv6 address: all of it is the host.
			host_len = strlen(text);
		}
	}
	if (host_len < 1 || host_len > 255)
		return false;
	// Without a port in the text, the port already in args is kept. The -p value counts too,
	// because options are parsed first. args changes only once both parts are valid.
	int port_value = args->port;
	if (port && !ParseNumber(port, 1, 65535, &port_value))
		return false;
	memcpy(args->host, host, host_len);
	args->host[host_len] = '\0';
	args->port = port_value;
	return true;
}

void PrintUsage(FILE *stream, const char *program)
{
	fprintf(stream,
		"Usage: %s [-nm] [-p port] [-r ms] [-e command]... [-b lines] [host[:port]]\n"
		"       %s -M\n"
		"\n"
		"Terminal client for the Qorv3D TYLK remote console (QRCON).\n"
		"Enable it in the engine with \"qrcon_enable 1\", it listens on qrcon_address,\n"
		"127.0.0.1:27000 by default, and serves one client at a time.\n"
		"\n"
		"  host[:port]  server address, IPv6 goes in brackets: [::1]:27000 (default: %s:%d)\n"
		"  -p PORT      server port when the address doesn't have one\n"
		"  -r MS        reconnect delay in milliseconds, 0 disables reconnecting (default: %d)\n"
		"  -e CMD       send CMD every time the connection is up, can be repeated\n"
		"  -b LINES     scrollback size in lines (default: %d)\n"
		"  -n           no colors, also implied by the NO_COLOR environment variable\n"
		"  -m           don't capture the mouse, keeps the terminal's own text selection\n"
		"  -M           run as an MCP server speaking JSON-RPC on stdin and stdout instead\n"
		"               of the TUI, the connection is opened by the qrcon_connect tool\n"
		"  -v           print version and exit\n"
		"  -h           print this help and exit\n"
		"\n"
		"Press F1 inside for key bindings.\n",
		program, program, DEFAULT_HOST, DEFAULT_PORT, DEFAULT_RECONNECT_MS, DEFAULT_SCROLLBACK);
}

static int ArgError(const char *program, int option, const char *value)
{
	fprintf(stderr, "%s: invalid -%c value '%s'\n", program, option, value);
	return 1;
}

// Returns 0 after help or version, 1 on a usage error, and -1 when the program should go on
// running.
int ParseArgs(args_t *args, int argc, char **argv)
{
	const char *program = argc > 0 && argv[0] ? argv[0] : "qrcon-tui";
	memset(args, 0, sizeof(*args));
	Q_strncpy(args->host, DEFAULT_HOST, sizeof(args->host));
	args->port = DEFAULT_PORT;
	args->reconnect_ms = DEFAULT_RECONNECT_MS;
	args->mouse = true;
	args->ui.target = args->target;
	args->ui.scrollback = DEFAULT_SCROLLBACK;
	const char *no_color = getenv("NO_COLOR");
	// A NO_COLOR that is set but empty leaves colors on.
	args->ui.colors = !(no_color && no_color[0]);

	optind = 0; // glibc: start a fresh scan
	int c;
	while ((c = getopt(argc, argv, "b:e:hmMnp:r:v")) != -1) {
		switch (c) {
		case 'b':
			if (!ParseNumber(optarg, 100, 1000000, &args->ui.scrollback))
				return ArgError(program, c, optarg);
			break;
		case 'e':
			if (args->exec_count >= ARGS_MAX_EXEC) {
				fprintf(stderr, "%s: too many -e commands, %d at most\n", program, ARGS_MAX_EXEC);
				return 1;
			}
			if (strlen(optarg) > QRCON_MAX_COMMAND)
				return ArgError(program, c, optarg);
			// Stores the argv pointer itself, so args must not outlive argv.
			args->exec[args->exec_count++] = optarg;
			break;
		case 'h':
			PrintUsage(stdout, program);
			return 0;
		case 'm':
			args->mouse = false;
			break;
		case 'M':
			args->mcp = true;
			break;
		case 'n':
			args->ui.colors = false;
			break;
		case 'p':
			if (!ParseNumber(optarg, 1, 65535, &args->port))
				return ArgError(program, c, optarg);
			break;
		case 'r':
			if (!ParseNumber(optarg, 0, 3600000, &args->reconnect_ms))
				return ArgError(program, c, optarg);
			break;
		case 'v':
			printf("qrcon-tui build %d, commit %s, branch %s\n", Q_buildnum(), g_buildcommit, g_buildbranch);
			return 0;
		default:
			PrintUsage(stderr, program);
			return 1;
		}
	}

	// At most one address may follow the options.
	if (argc - optind > 1) {
		PrintUsage(stderr, program);
		return 1;
	}
	if (argc - optind == 1 && !ParseAddress(args, argv[optind])) {
		fprintf(stderr, "%s: invalid address '%s'\n", program, argv[optind]);
		return 1;
	}
	// A host containing ':' is an IPv6 address and is bracketed: ::1 with port 27000 gives
	// "[::1]:27000".
	if (strchr(args->host, ':'))
		Q_snprintf(args->target, sizeof(args->target), "[%s]:%d", args->host, args->port);
	else
		Q_snprintf(args->target, sizeof(args->target), "%s:%d", args->host, args->port);
	return -1;
}

// Hands every decoded key to the screen, 64 at a time.
static void ProcessInput(ui_t *u)
{
	sys_key_t keys[64];
	int n;
	// Drains every pending key before returning, so the next draw shows all of them.
	while ((n = Sys_ReadKeys(keys, 64)) > 0) {
		for (int i = 0; i < n; i++)
			UI_HandleKey(u, &keys[i]);
	}
}

static int WaitTimeout(const net_t *n, int draw_timeout, int64_t next_connect, int64_t now)
{
	// Takes the smallest of the draw timeout, the time to the next connect, and Net_Timeout when
	// that is not negative. Example: draw 1000, connect due in 250 and net 40 give 40. An overdue
	// connect gives 0.
	int timeout = draw_timeout;
	if (next_connect) {
		const int64_t left = next_connect > now ? next_connect - now : 0;
		if (left < timeout)
			timeout = (int)left;
	}
	const int net_left = Net_Timeout(n, now);
	if (net_left >= 0 && net_left < timeout)
		timeout = net_left;
	return timeout;
}

int RunTUI(args_t *args)
{
	if (!UI_Init(&ui, &net, &args->ui)) {
		fputs("qrcon-tui: out of memory\n", stderr);
		return 1;
	}
	// Net_Init follows UI_Init because the net callbacks receive &ui.
	Net_Init(&net, OnPrint, OnMessage, &ui);
	net.connect_timeout_ms = CONNECT_TIMEOUT_MS;
	if (!Sys_Init(args->mouse)) {
		UI_Shutdown(&ui);
		return 1;
	}
	UI_Resize(&ui);
	UI_Message(&ui, SB_LINE_INFO, "qrcon-tui build %d, press F1 for key bindings", Q_buildnum());

	// The first connect is due at once. next_connect 0 means no attempt is scheduled.
	int64_t next_connect = Sys_Milliseconds();
	int64_t last_draw = 0;
	// quiet is passed to Net_Connect. It is false for the first attempt, after a manual reconnect
	// and after a connection came up, and true for automatic retries.
	bool quiet = false;
	bool was_up = false;

	while (!ui.quit) {
		int64_t now = Sys_Milliseconds();

		if (ui.want_reconnect) {
			ui.want_reconnect = false;
			Net_Disconnect(&net);
			quiet = false;
			next_connect = now;
		}
		if (net.state == NET_OFFLINE && next_connect && now >= next_connect) {
			Net_Connect(&net, args->host, args->port, quiet, now);
			next_connect = 0;
			quiet = true;
		}
		Net_Frame(&net, now);

		const bool up = Net_IsUp(&net);
		if (up && !was_up) {
			// On the step from down to up, the -e commands are sent in order; sending stops if the
			// link drops on the way.
			for (int i = 0; i < args->exec_count && Net_IsUp(&net); i++)
				Net_Send(&net, args->exec[i], strlen(args->exec[i]));
			quiet = false;
		}
		// A retry is scheduled only when none is pending. With reconnect_ms 0, next_connect stays
		// 0 until the user asks to reconnect.
		if (net.state == NET_OFFLINE && !next_connect && args->reconnect_ms > 0)
			next_connect = now + args->reconnect_ms;
		ui.reconnecting = net.state == NET_OFFLINE && next_connect != 0;

		UI_Tick(&ui);
		int draw_timeout = IDLE_WAKE_MS;
		if (ui.dirty) {
			// Draws at most once per DRAW_INTERVAL_MS. Otherwise the wait is cut to the time left:
			// last_draw 1000 and now 1010 give 6.
			if (now - last_draw >= DRAW_INTERVAL_MS) {
				UI_Draw(&ui);
				last_draw = now;
			}
			else {
				draw_timeout = (int)(last_draw + DRAW_INTERVAL_MS - now);
			}
		}

		const int events = Sys_Wait(net.sock, Net_WantsWrite(&net), WaitTimeout(&net, draw_timeout, next_connect, now));
		// The wait can block for the whole timeout, so the handlers get a fresh time.
		now = Sys_Milliseconds();
		if (events & SYS_EV_QUIT)
			break;
		if (events & SYS_EV_RESIZE)
			UI_Resize(&ui);
		if (events & SYS_EV_WRITABLE)
			Net_OnWritable(&net, now);
		if (events & SYS_EV_READABLE)
			Net_OnReadable(&net);
		if (events & SYS_EV_INPUT)
			ProcessInput(&ui);
		// up was measured before the handlers ran, so a connection that comes up during them is
		// seen as new on the next pass.
		was_up = up;
	}

	Net_Shutdown(&net);
	Sys_Shutdown();
	UI_Shutdown(&ui);
	return 0;
}

int QrconMain(int argc, char **argv)
{
	static args_t args;
	// A status of 0 or more is the process's exit code; -1 means run a mode.
	const int status = ParseArgs(&args, argc, argv);
	if (status >= 0)
		return status;
	if (args.mcp)
		return RunMCP();
	return RunTUI(&args);
}
