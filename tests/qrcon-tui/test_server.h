// A QRCON server for the tests: listens on loopback, serves one client at a time
// like the engine, sends scripted frames and checks every "CMND" frame it gets.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QrconTestServer
{
public:
	struct Options {
		bool greet = true;      // send an "ADON" frame when a client is accepted
		int greet_delay_ms = 0; // hold the first frame back this long
		std::string name = "test server";
	};

	QrconTestServer()
		: QrconTestServer(Options()) {}
	explicit QrconTestServer(const Options &options);
	~QrconTestServer();

	int port() const
	{
		return port_;
	}

	// Frames and raw bytes to the current client; byte_by_byte sends one byte per
	// write with a short pause, so the client reads them in separate pieces.
	void SendFrame(const char type[4], const std::string &body, bool byte_by_byte = false);
	void SendPrint(const std::string &text, bool byte_by_byte = false);
	void SendRaw(const std::string &bytes, bool byte_by_byte = false);
	void CloseClient();
	// Stops accepting (and drops the client; connections are refused), then listens
	// again on the same port, which nothing else can take in between.
	void StopListening();
	void StartListening();

	bool WaitForClients(int count, int timeout_ms);
	bool WaitForCommands(size_t count, int timeout_ms);
	bool WaitForDisconnect(int timeout_ms);
	std::vector<std::string> Commands();
	int Accepted();
	bool HasClient();
	// "CMND" frames that broke the format (header, length, terminator), with why.
	std::vector<std::string> BadFrames();
	// Every byte the clients sent, in order.
	std::string Received();

	static std::string Frame(const char type[4], const std::string &body);
	static std::string PrintFrame(const std::string &text);

private:
	void Run();
	void Listen();
	void ParseIncoming();
	void Queue(const std::string &bytes, bool byte_by_byte);

	Options options_;
	int port_ = 0;
	int listener_ = -1;
	int client_ = -1;
	int wake_[2] = {-1, -1};
	std::atomic<bool> stop_{false};
	std::thread thread_;
	std::mutex mutex_;
	std::condition_variable changed_;
	std::deque<std::string> out_; // chunks, each one write
	std::string in_;
	std::string received_;
	std::vector<std::string> commands_;
	std::vector<std::string> bad_frames_;
	int accepted_ = 0;
	int64_t greet_at_ = 0;
	bool listening_ = true;
	bool close_requested_ = false;
};

int64_t TestNowMs();
