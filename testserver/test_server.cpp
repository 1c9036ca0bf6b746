/*
 * Runs an HTTP server on a thread of its own and turns the tests' scripting calls into entries of
 * the shared fault injector. The constructor sets the socket options, the read timeout and the
 * routes; start() then binds, launches the listening thread and waits for its loop; stop() ends
 * the loop and joins the thread. The scripting methods do not touch the HTTP server: they describe
 * a delay, a reply or a connection fault and pass it to m_context.faults, which also answers the
 * questions about the calls seen.
 */
#include "test_server.h"

#include "guarded_http_server.h"
#include "routes/route_registry.h"
#include "routes/route_support.h"
#include "routes/routes.h"

#include <httplib.h>

#include <stdexcept>

namespace testserver {

// m_context is declared before m_http, so it is built first and outlives the server whose routes
// were set with it.
TestServer::TestServer(const TestServerOptions& options)
    : m_context(options)
    , m_http(std::make_unique<GuardedHttpServer>(options.requestLimits, options.workerThreads))
{
    // Without the shared-port option that httplib sets by default, a port that another server
    // listens on cannot be bound: start() fails instead of splitting the traffic.
    m_http->set_socket_options([](socket_t sock) {
        // On POSIX systems this option lets a restarted server bind a port whose closed
        // connections still linger in TIME_WAIT.
        const int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    m_http->set_read_timeout(options.readTimeout);
    RouteRegistry routes(*m_http, m_context);
    registerAllRoutes(routes);
}

TestServer::~TestServer()
{
    stop();
}

int TestServer::start(int port)
{
    if (port == 0)
        m_port = m_http->bind_to_any_port("127.0.0.1");
    else if (m_http->bind_to_port("127.0.0.1", port))
        m_port = port;
    if (m_port <= 0)
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port)
            + " (is another server using the port?)");
    // Binding is already done on the caller's thread, so a port that is taken throws to the caller
    // and not inside this thread.
    m_thread = std::thread([this] { m_http->listen_after_bind(); });
    // A stop() issued before the loop runs would be lost, so start() returns once it runs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!m_http->is_running()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the server did not start");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return m_port;
}

void TestServer::stop()
{
    // Comes first, because the join below could otherwise wait on calls that a delay, a hold or a
    // trickle still keeps.
    m_context.faults.interrupt();
    m_http->stop();
    // Not joinable before start() or after an earlier stop(), so the destructor may call stop()
    // again.
    if (m_thread.joinable())
        m_thread.join();
}

std::string TestServer::baseUrl() const
{
    // The port is 0 until start() has bound one, so the address is of use only after that.
    return "http://127.0.0.1:" + std::to_string(m_port) + m_context.options.basePath;
}

void TestServer::setLatestVersion(Json version)
{
    m_context.latestVersion.set(std::move(version));
}

void TestServer::delayNext(const std::string& path, std::chrono::milliseconds delay, int count)
{
    // The reply is left unset: only the delay is scripted.
    m_context.faults.scriptNext(path, ScriptedCall { delay, std::nullopt }, count);
}

void TestServer::holdNext(const std::string& path, int count)
{
    ScriptedCall held;
    held.held = true;
    m_context.faults.scriptNext(path, held, count);
}

void TestServer::releaseHeld(const std::string& path)
{
    m_context.faults.release(path);
}

void TestServer::failNext(const std::string& path, int status, int count)
{
    // The same error envelope as in refuseNext, but with a fixed message; it is serialized once
    // for all `count` calls.
    const std::string body = envelope("error", false, "Erreur simulée", nullptr).dump();
    m_context.faults.scriptNext(path, ScriptedCall { {}, ScriptedReply { status, body } }, count);
}

void TestServer::refuseNext(
    const std::string& path, int status, const std::string& reason, int count)
{
    const std::string body = envelope("error", false, reason, nullptr).dump();
    m_context.faults.scriptNext(path, ScriptedCall { {}, ScriptedReply { status, body } }, count);
}

void TestServer::refuseNextRow(const std::string& table, const std::string& key,
    const std::string& value, int status, const std::string& reason)
{
    // Matched by what a row holds and not by a path, so it takes no path or count.
    m_context.faults.refuseNextRow(RowRefusal { table, key, value, status, reason });
}

void TestServer::replyNext(const std::string& path, const ScriptedReply& reply, int count)
{
    m_context.faults.scriptNext(path, ScriptedCall { {}, reply }, count);
}

void TestServer::dropNext(const std::string& path, int count, bool midReply)
{
    const auto kind
        = midReply ? ConnectionFault::Kind::DropMidReply : ConnectionFault::Kind::DropBeforeReply;
    // The interval stays empty here, as it does for a lost reply; only trickleNext fills it.
    m_context.faults.scriptNext(path, ScriptedCall { {}, {}, ConnectionFault { kind, {} } }, count);
}

void TestServer::loseReplyAfterWriteNext(const std::string& path, int count)
{
    const ConnectionFault lost { ConnectionFault::Kind::WriteThenDrop, {} };
    m_context.faults.scriptNext(path, ScriptedCall { {}, {}, lost }, count);
}

void TestServer::loseRepliesAfterWrites()
{
    const ConnectionFault lost { ConnectionFault::Kind::WriteThenDrop, {} };
    // scriptEvery takes no count, so going back to usual replies needs answerNormally for both
    // paths.
    for (const char* path : { "/object/save", "/objects/save" })
        m_context.faults.scriptEvery(path, ScriptedCall { {}, {}, lost });
}

void TestServer::answerNormally(const std::string& path)
{
    m_context.faults.clearScripts(path);
}

void TestServer::trickleNext(const std::string& path, std::chrono::milliseconds interval, int count)
{
    const ConnectionFault trickle { ConnectionFault::Kind::Trickle, interval };
    m_context.faults.scriptNext(path, ScriptedCall { {}, {}, trickle }, count);
}

int TestServer::callCount(const std::string& path) const
{
    return m_context.faults.callCount(path);
}

int TestServer::callCountContaining(const std::string& part) const
{
    return m_context.faults.callCountContaining(part);
}

int TestServer::endedDelays(const std::string& path) const
{
    return m_context.faults.endedDelays(path);
}

std::optional<SeenCall> TestServer::lastCall(const std::string& path) const
{
    return m_context.faults.lastCall(path);
}

std::deque<SeenCall> TestServer::recentCalls(const std::string& path) const
{
    return m_context.faults.recentCalls(path);
}

} // namespace testserver
