// Runs `qrcon-tui -M` as an assistant would: requests on its standard input, one
// JSON object a line, replies read back from its standard output. Standard error
// goes to a temporary file.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

class McpProcess
{
public:
	// The program from QORV_BIN_DIR; Started() is false when it could not run.
	McpProcess();
	~McpProcess();
	McpProcess(const McpProcess &) = delete;
	McpProcess &operator=(const McpProcess &) = delete;

	bool Started() const
	{
		return pid_ > 0;
	}
	void Send(const std::string &line); // the line feed is added
	void SendRaw(const std::string &bytes);
	// The next standard-output line without its line feed; "" after the time-out.
	std::string ReadLine(int timeout_ms = 5000);
	// Send, then the next line.
	std::string Request(const std::string &line, int timeout_ms = 5000);
	void CloseStdin();
	void Signal(int sig);
	// Stops the program and returns once it is stopped; Continue() lets it run on.
	// Meanwhile its input and its sockets fill without it reading them.
	bool Stop();
	void Continue();
	// Exit status, or -1 when it did not end in time or ended by a signal.
	int Wait(int timeout_ms = 5000);
	std::string Stderr() const;
	// Every line read so far.
	const std::vector<std::string> &Lines() const
	{
		return lines_;
	}
	// Empty when every line of standard output so far is valid UTF-8 and one JSON
	// value for Python's strict reader; otherwise its complaint.
	std::string CheckLinesWithPython() const;

private:
	pid_t pid_ = -1;
	int in_ = -1;
	int out_ = -1;
	int err_ = -1; // the temporary file
	std::string pending_;
	std::vector<std::string> lines_;
	int status_ = -2;
};

int64_t McpTest_Milliseconds();
