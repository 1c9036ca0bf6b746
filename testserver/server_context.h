#pragma once

#include "fault_injector.h"
#include "file_shelf.h"
#include "password_cipher.h"
#include "request_limits.h"
#include "row_store.h"
#include "session_registry.h"
#include "sign_in_throttle.h"
#include "write_replies.h"

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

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
    // How long after its sign-in a session ends, however often /auth/refresh renews its token.
    std::chrono::seconds longestSessionLifetime = std::chrono::hours(12);
    // A request whose body is larger is refused (413) before its body is read.
    std::size_t maxBodyBytes = 8 * 1024 * 1024;
    // The most bytes of rows that one reply of rows carries (a list, a search, an agenda range
    // or month, a case's lines), well below the 64 MiB reply that the program reads: a longer
    // reply is cut, with its continuation or an incomplete mark (routes/reply_room.h).
    std::size_t replyMaxBytes = 16 * 1024 * 1024;
    // The most bytes of rows that one reference bundle carries, well below the 64 MiB reply that
    // the program reads: the rows past it are left out, and the bundle's "totals" count them.
    std::size_t bundleMaxBytes = 48 * 1024 * 1024;
    // Requests served at once. A connection takes a worker only once its request's header is
    // in; a slow body holds one at most until its request's time limit. Workers are started as
    // requests need them, up to this many.
    std::size_t workerThreads = 32;
    std::chrono::seconds readTimeout { 5 };
    // The headers and the time of each request (431 and 408 beyond them).
    RequestLimits requestLimits;
    // Failed sign-ins in a row for one client code and e-mail from one address before further
    // attempts from that address must wait (429 with Retry-After).
    int signInFailuresBeforeDelay = 5;
};

// A value that tests replace while worker threads read it.
template<typename T> class GuardedValue
{
public:
    explicit GuardedValue(T value)
        : m_value(std::move(value))
    { }
    T get() const
    {
        std::lock_guard lock(m_mutex);
        return m_value;
    }
    void set(T value)
    {
        std::lock_guard lock(m_mutex);
        m_value = std::move(value);
    }

private:
    mutable std::mutex m_mutex;
    T m_value;
};

// Everything the route handlers share: the options, the rows, the sessions, the scripted faults
// and the replies that tests set. Owned by the TestServer; every member is safe to use from the
// server's worker threads.
struct ServerContext
{
    explicit ServerContext(const TestServerOptions& serverOptions);

    TestServerOptions options;
    PasswordCipher cipher;
    RowStore store;
    SessionRegistry sessions;
    SignInThrottle signIns;
    FaultInjector faults;
    // The writes that carried an Idempotency-Key, kept in the store, answered again to a repeat.
    WriteReplies writeReplies;
    // The row that GET /version answers in "data".
    GuardedValue<Json> latestVersion;
    // What the document server's file API serves.
    FileShelf files;
    // Each route served, as its method and its path pattern under the base path ("POST
    // /object/save"): written while the routes are set, before the first request, and only read
    // after.
    std::vector<std::string> routes;
};

} // namespace testserver
