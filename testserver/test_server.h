#pragma once

#include "server_context.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace httplib {
class Server;
} // namespace httplib

namespace testserver {

// A loopback HTTP server that speaks the program's API over an SQLite database. Its endpoints
// live in one route file per area (routes/); every reply is the envelope {"type", "success",
// "message", "data"}; every call but /login and /version needs a valid bearer token (401
// otherwise) and sees only its tenant's rows and the shared ones (tenant 0).
// Tests start one per case; the delay and failure calls prove the client's error roads.
class TestServer
{
public:
    // Throws std::invalid_argument for a password key that is not 16 ASCII characters.
    explicit TestServer(const TestServerOptions& options);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Serves on 127.0.0.1 from a thread of its own; port 0 picks a free port. Answers the port.
    // Throws std::runtime_error when the port cannot be bound, in use by another server
    // included.
    int start(int port = 0);
    // Stops serving; calls still held by a delay or a trickle are cut short. Also done on
    // destruction.
    void stop();

    int port() const { return m_port; }
    // "http://127.0.0.1:" + port + base path: the client's base address.
    std::string baseUrl() const;

    // Seeding and inspection.
    RowStore& store() { return m_context.store; }
    SessionRegistry& sessions() { return m_context.sessions; }
    const PasswordCipher& cipher() const { return m_context.cipher; }
    ServerContext& context() { return m_context; }
    // The row that GET /version answers in "data".
    void setLatestVersion(Json version);

    // Scripting the next calls to a path under the base path ("/objects", "/object/save").
    void delayNext(const std::string& path, std::chrono::milliseconds delay, int count = 1);
    // Holds the next calls before they are handled, each until releaseHeld(path) lets one go on
    // (or the server stops): a test looks at the client while the server has its call.
    void holdNext(const std::string& path, int count = 1);
    void releaseHeld(const std::string& path);
    // Answers `status` with an error envelope.
    void failNext(const std::string& path, int status, int count = 1);
    // Answers `status` with an error envelope that gives `reason` as its message.
    void refuseNext(const std::string& path, int status, const std::string& reason, int count = 1);
    void replyNext(const std::string& path, const ScriptedReply& reply, int count = 1);
    // Refuses, with `status` and `reason`, the next row that a save writes to `table` holding
    // the text `value` under `key`: the save stores none of its rows.
    void refuseNextRow(const std::string& table, const std::string& key, const std::string& value,
        int status, const std::string& reason);
    // Closes the connection of the next calls without a reply, or, `midReply`, after the status,
    // the headers and part of the body. A connection closed before any reply makes the client's
    // network manager send the call again, once: a test scripts 2 calls for one failure seen.
    void dropNext(const std::string& path, int count = 1, bool midReply = false);
    // Handles the next calls as usual (what they write is stored), then closes their connection
    // before any byte of the reply: the write happened, its reply is lost. The client's network
    // manager sends such a call again once on its own (with the same Idempotency-Key, which makes
    // the repeat write nothing): a test scripts 2 calls for one lost reply seen.
    void loseReplyAfterWriteNext(const std::string& path, int count = 1);
    // Does so for every later save (/object/save and /objects/save): the switch by which the
    // program is tried against lost replies.
    void loseRepliesAfterWrites();
    // Answers the calls to `path` as usual again: what was scripted for it is dropped.
    void answerNormally(const std::string& path);
    // Answers the next calls with status 200 and the headers, then one byte of body every
    // `interval` and no end, until the server stops or the client goes.
    void trickleNext(const std::string& path, std::chrono::milliseconds interval, int count = 1);
    // How many calls reached `path` since the start, and what the last one carried.
    int callCount(const std::string& path) const;
    // How many calls reached a path that contains `part` (every month of the agenda: "/month").
    int callCountContaining(const std::string& part) const;
    // How many calls to `path` delayed by delayNext have ended their delay: their replies are on
    // their way (a test waits for a late reply with it).
    int endedDelays(const std::string& path) const;
    std::optional<SeenCall> lastCall(const std::string& path) const;
    // The last calls to `path` (FaultInjector::keptCalls at most), oldest first.
    std::deque<SeenCall> recentCalls(const std::string& path) const;

private:
    ServerContext m_context;
    std::unique_ptr<httplib::Server> m_http;
    std::thread m_thread;
    int m_port = 0;
};

} // namespace testserver
