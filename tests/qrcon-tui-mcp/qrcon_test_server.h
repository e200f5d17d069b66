// A stand-in engine remote console on loopback: it speaks the QRCON frames, serves
// one client at a time, and answers a few commands the way an engine would.
//
//   status       three lines, 20 ms later
//   echo TEXT    TEXT and a line feed
//   apropos PAT  one matching line
//   burst        "part 1", then "part 2" 600 ms later
//   flood N      N bytes of "f" in frames of 60000 bytes, then a line feed
//   anything else: no answer
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QrconTestServer
{
public:
	// greet: send the "ADON" frame as soon as a client connects (the engine accepts
	// it). Without it the server holds the client, reading nothing, until Release().
	explicit QrconTestServer(bool greet = true, std::string name = "Test Engine");
	~QrconTestServer();
	QrconTestServer(const QrconTestServer &) = delete;
	QrconTestServer &operator=(const QrconTestServer &) = delete;

	int Port() const
	{
		return port_;
	}
	void Release();
	// Console text sent on the engine's own initiative.
	void Print(const std::string &text);
	std::vector<std::string> Commands();
	bool WaitForCommand(const std::string &command, int timeout_ms);

private:
	struct Timed {
		int64_t due;
		std::string text;
	};
	void Run();
	void Serve(int client);
	void Wake();

	int listen_ = -1;
	int wake_[2] = {-1, -1};
	int port_ = 0;
	std::thread thread_;
	std::atomic<bool> stop_{false};
	std::mutex mutex_;
	std::condition_variable changed_;
	bool greet_;
	bool released_ = false;
	std::string name_;
	std::vector<std::string> commands_;
	std::vector<std::string> outgoing_; // Print() texts not yet sent
};

// Writes one "PRNT" frame (text of at most 65495 bytes) into out.
void QrconTest_AppendPrint(std::string *out, const std::string &text);
void QrconTest_AppendAdon(std::string *out, const std::string &name);
