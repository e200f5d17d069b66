// A stand-in engine remote console on loopback: it speaks the QRCON frames, serves
// one client at a time, and answers a few commands the way an engine would.
//
//   status       three lines, 20 ms later
//   echo TEXT    TEXT and a line feed
//   apropos PAT  one matching line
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
	// Hold: from the next pass on, the client's commands stay unread in its socket
	// and nothing is sent, so they are answered only after Release(); a greeting not
	// yet sent waits for Release() too.
	void Hold();
	void Release();
	// Console text sent on the engine's own initiative.
	void Print(const std::string &text);
	std::vector<std::string> Commands();
	bool WaitForCommand(const std::string &command, int timeout_ms);
	// True once console text was sent to the client and the client's system has
	// acknowledged every byte sent so far: the text is in its socket, whether or
	// not the program has read it.
	bool WaitForDelivery(const std::string &text, int timeout_ms);

private:
	struct Timed {
		int64_t due;
		std::string text;
	};
	void Run();
	void Serve(int client);
	bool Send(int client, const std::string &bytes, std::vector<std::string> *texts);
	void Wake();

	int listen_ = -1;
	int wake_[2] = {-1, -1};
	int port_ = 0;
	std::thread thread_;
	std::atomic<bool> stop_{false};
	std::mutex mutex_;
	std::condition_variable changed_;
	bool held_;
	int client_ = -1; // the client being served
	std::string name_;
	std::vector<std::string> commands_;
	std::vector<std::string> outgoing_;  // Print() texts not yet sent
	std::vector<std::string> delivered_; // console texts sent
};

// Writes one "PRNT" frame (text of at most 65495 bytes) into out.
void QrconTest_AppendPrint(std::string *out, const std::string &text);
void QrconTest_AppendAdon(std::string *out, const std::string &name);
