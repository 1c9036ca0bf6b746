#pragma once

#include "fault_injector.h"
#include "password_cipher.h"
#include "row_store.h"
#include "session_registry.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace testserver {

struct TestServerOptions
{
    // ":memory:" gives a fresh, empty database.
    std::string databasePath = ":memory:";
    // The key of the password cipher: 16 ASCII characters.
    std::string passwordKey;
    // Every endpoint lives under it, as the client's base address ends with it.
    std::string basePath = "/api";
    std::chrono::seconds tokenLifetime = std::chrono::hours(8);
};

// A loopback HTTP server that speaks the program's API over an SQLite database:
// POST /login, /auth/refresh, /objects, /object, /object/save and /objects/save,
// DELETE /object/{table}/id/{id}, GET /version. Every reply is the envelope {"type", "success",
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
    // Throws std::runtime_error when the port cannot be bound.
    int start(int port = 0);
    // Stops serving; calls still held by a delay are cut short. Also done on destruction.
    void stop();

    int port() const { return m_port; }
    // "http://127.0.0.1:" + port + base path: the client's base address.
    std::string baseUrl() const;

    // Seeding and inspection.
    RowStore& store() { return m_store; }
    SessionRegistry& sessions() { return m_sessions; }
    const PasswordCipher& cipher() const { return m_cipher; }
    // The row that GET /version answers in "data".
    void setLatestVersion(Json version);

    // Scripting the next calls to a path under the base path ("/objects", "/object/save").
    void delayNext(const std::string& path, std::chrono::milliseconds delay, int count = 1);
    // Answers `status` with an error envelope.
    void failNext(const std::string& path, int status, int count = 1);
    void replyNext(const std::string& path, const ScriptedReply& reply, int count = 1);
    // How many calls reached `path` since the start, and what the last one carried.
    int callCount(const std::string& path) const;
    std::optional<SeenCall> lastCall(const std::string& path) const;

private:
    void _routes();
    bool _applyScript(const httplib::Request& request, httplib::Response& response);
    // The caller's session; a RequestError (401) without a valid bearer token.
    Session _authorize(const httplib::Request& request);

    void _login(const httplib::Request& request, httplib::Response& response);
    void _refresh(const httplib::Request& request, httplib::Response& response);
    void _list(const httplib::Request& request, httplib::Response& response);
    void _find(const httplib::Request& request, httplib::Response& response);
    void _save(const httplib::Request& request, httplib::Response& response);
    void _saveMany(const httplib::Request& request, httplib::Response& response);
    void _delete(const httplib::Request& request, httplib::Response& response);
    void _version(const httplib::Request& request, httplib::Response& response);

    Json _loginEntity(const Json& user);

    TestServerOptions m_options;
    PasswordCipher m_cipher;
    RowStore m_store;
    SessionRegistry m_sessions;
    FaultInjector m_faults;
    std::mutex m_versionMutex;
    Json m_version;
    std::unique_ptr<httplib::Server> m_http;
    std::thread m_thread;
    int m_port = 0;
};

} // namespace testserver
