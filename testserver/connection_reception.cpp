/*
 * Holds connections until a whole request header has arrived, so that a slow sender costs a list
 * entry and no worker. Callers hand sockets over through admit(), which lists them under the mutex
 * and writes to a pipe to wake the thread in _run(). That thread polls the pipe and the listed
 * sockets, reads what came, and passes a finished connection to the dispatch function, closes it,
 * or keeps it for the next pass. start() has to come before admit(), which closes the socket at
 * once while nothing is running.
 */
#include "connection_reception.h"

#include "routes/route_support.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace testserver {
namespace {

constexpr std::string_view headerEnd = "\r\n\r\n";
// The longest a poll waits, so that deadlines are kept to that.
constexpr std::chrono::milliseconds longestPoll { 100 };

// The address goes without its port, so that connections of one host count as one peer. It is
// empty when the lookup fails or the family is neither IPv4 nor IPv6, and such connections share
// one count.
std::string peerOf(socket_t sock)
{
    sockaddr_storage address {};
    socklen_t length = sizeof address;
    if (::getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return {};
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET)
        ::inet_ntop(
            AF_INET, &reinterpret_cast<const sockaddr_in*>(&address)->sin_addr, text, sizeof text);
    else if (address.ss_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&address)->sin6_addr, text,
            sizeof text);
    return text;
}

void closeSocket(socket_t sock)
{
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
}

// Answers 408 without waiting on the peer, then closes.
void refuseAsTooSlow(socket_t sock)
{
    const std::string body = envelope("error", false, "Requête trop lente", nullptr).dump();
    const std::string reply = "HTTP/1.1 408 Request Timeout\r\nContent-Type: application/json\r\n"
                              "Content-Length: "
        + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    // MSG_NOSIGNAL keeps a peer that has already gone from raising SIGPIPE. The result is ignored
    // because the connection ends here either way.
    [[maybe_unused]] const ssize_t sent
        = ::send(sock, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(sock, SHUT_WR);
    ::close(sock);
}

} // namespace

ConnectionReception::ConnectionReception(const RequestLimits& limits)
    : m_limits(limits)
{ }

// Destroying a std::thread that was not joined would end the program, so stop() joins it first.
ConnectionReception::~ConnectionReception()
{
    stop();
}

void ConnectionReception::start(Dispatch dispatch)
{
    std::lock_guard lock(m_mutex);
    if (m_running)
        return;
    std::array<int, 2> pipe {};
    // Both ends are non-blocking: the loop that drains the pipe ends when it is empty, and _wake()
    // cannot hang on a full one.
    if (::pipe2(pipe.data(), O_NONBLOCK | O_CLOEXEC) != 0)
        throw std::runtime_error("cannot open the reception's pipe");
    m_wakeRead = pipe[0];
    m_wakeWrite = pipe[1];
    m_dispatch = std::move(dispatch);
    m_running = true;
    m_thread = std::thread([this] { _run(); });
}

void ConnectionReception::stop()
{
    {
        // The lock is given back before join(), because _run() needs it to see that m_running is
        // false; holding it would block both threads for good.
        std::lock_guard lock(m_mutex);
        if (!m_running)
            return;
        m_running = false;
    }
    _wake();
    m_thread.join();
    std::lock_guard lock(m_mutex);
    for (const Waiting& waiting : m_waiting)
        closeSocket(waiting.sock);
    m_waiting.clear();
    ::close(m_wakeRead);
    ::close(m_wakeWrite);
    m_wakeRead = m_wakeWrite = -1;
}

void ConnectionReception::admit(
    socket_t sock, Clock::time_point deadline, bool idle, std::string received)
{
    if (!received.empty()) {
        // A request has begun: it has the request's time limit.
        deadline = Clock::now() + m_limits.timeLimit;
        idle = false;
    }
    const bool headerIn = _headerIn(received, 0);
    std::string peer = peerOf(sock);
    {
        std::lock_guard lock(m_mutex);
        if (!m_running) {
            closeSocket(sock);
            return;
        }
        const auto fromPeer = static_cast<std::size_t>(std::count_if(m_waiting.begin(),
            m_waiting.end(), [&peer](const Waiting& waiting) { return waiting.peer == peer; }));
        // The peer's own limit comes first: closing one of its connections also lowers the total,
        // so the check below seldom has to close another peer's.
        if (fromPeer >= m_limits.maxWaitingPerPeer)
            _evictOldest(&peer);
        if (m_waiting.size() >= m_limits.maxWaiting)
            _evictOldest(nullptr);
        m_waiting.push_back(Waiting {
            sock, std::move(peer), std::move(received), Clock::now(), deadline, idle, headerIn });
    }
    // The running poll does not know the new socket; the wake makes _run() build its list again at
    // once.
    _wake();
}

// A null `peer` means that connections of every peer are candidates. With no candidate nothing is
// closed.
void ConnectionReception::_evictOldest(const std::string* peer)
{
    auto oldest = m_waiting.end();
    for (auto at = m_waiting.begin(); at != m_waiting.end(); ++at) {
        if ((!peer || at->peer == *peer)
            && (oldest == m_waiting.end() || at->since < oldest->since))
            oldest = at;
    }
    if (oldest == m_waiting.end())
        return;
    closeSocket(oldest->sock);
    m_waiting.erase(oldest);
}

void ConnectionReception::_wake()
{
    const char byte = 0;
    // A write that fails on a full pipe loses nothing, since the bytes already there wake the
    // poll.
    [[maybe_unused]] const ssize_t written = ::write(m_wakeWrite, &byte, 1);
}

bool ConnectionReception::_read(Waiting& waiting, bool& ready) const
{
    std::array<char, 4096> chunk {};
    for (;;) {
        // At least 1, because a connection holding more than maxHeaderBytes counts as complete and
        // is not read again. With a limit of 8000 and 7990 bytes held, room is 11, just enough to
        // go one byte past the limit.
        const std::size_t room = m_limits.maxHeaderBytes + 1 - waiting.bytes.size();
        const ssize_t received
            = ::recv(waiting.sock, chunk.data(), std::min(room, chunk.size()), MSG_DONTWAIT);
        if (received == 0
            || (received < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            ready = false;
            return true;
        }
        if (received < 0)
            return false;
        if (waiting.bytes.empty() && waiting.idle) {
            // A kept-alive connection begins a request: it has the request's time limit.
            waiting.deadline = Clock::now() + m_limits.timeLimit;
            waiting.idle = false;
        }
        // The four-byte end mark may be split between two reads, so the search steps back three
        // bytes: with 100 bytes held it starts at 97.
        const std::size_t searchFrom = waiting.bytes.size() < 3 ? 0 : waiting.bytes.size() - 3;
        waiting.bytes.append(chunk.data(), static_cast<std::size_t>(received));
        if (_headerIn(waiting.bytes, searchFrom)) {
            ready = true;
            return true;
        }
    }
}

bool ConnectionReception::_headerIn(const std::string& bytes, std::size_t searchFrom) const
{
    // An oversized header is served too: the request's reader refuses it with 431.
    return bytes.find(headerEnd, searchFrom) != std::string::npos
        || bytes.size() > m_limits.maxHeaderBytes;
}

void ConnectionReception::_run()
{
    std::vector<pollfd> watched;
    std::vector<std::pair<socket_t, std::string>> ready;
    for (;;) {
        watched.clear();
        Clock::time_point nextDeadline = Clock::now() + longestPoll;
        {
            std::lock_guard lock(m_mutex);
            if (!m_running)
                return;
            // The pipe stays at index 0; the search for a socket's entry below starts after it.
            watched.push_back(pollfd { m_wakeRead, POLLIN, 0 });
            for (const Waiting& waiting : m_waiting) {
                watched.push_back(pollfd { waiting.sock, POLLIN, 0 });
                nextDeadline = std::min(nextDeadline, waiting.deadline);
            }
        }
        // Rounded up, so that 0.4 ms left waits 1 ms instead of spinning on zero waits. A deadline
        // already past is raised to 0, as poll takes a negative time as no limit.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextDeadline - Clock::now());
        ::poll(watched.data(), watched.size(),
            static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0)));
        if (watched.front().revents != 0) {
            std::array<char, 64> drained {};
            while (::read(m_wakeRead, drained.data(), drained.size()) > 0) { }
        }
        std::lock_guard lock(m_mutex);
        if (!m_running)
            return;
        const Clock::time_point now = Clock::now();
        std::erase_if(m_waiting, [&](Waiting& waiting) {
            // The list may have changed while poll ran without the lock, so entries are matched by
            // descriptor and not by position. A connection admitted meanwhile has no entry and
            // waits for the next pass, unless its header is already in.
            const auto polled = std::find_if(watched.begin() + 1, watched.end(),
                [&waiting](const pollfd& entry) { return entry.fd == waiting.sock; });
            bool served = waiting.headerIn;
            if (served
                || (polled != watched.end() && polled->revents != 0 && _read(waiting, served))) {
                if (served)
                    ready.emplace_back(waiting.sock, std::move(waiting.bytes));
                else
                    closeSocket(waiting.sock);
                return true;
            }
            // Checked after _read(), which may just have given a kept-alive connection a new
            // deadline.
            if (now < waiting.deadline)
                return false;
            // A connection that has sent nothing is closed without an answer, as a web server
            // does: a client may keep a spare connection open, and would read a 408 written on it
            // as the answer to the next request it sends there.
            if (waiting.idle || waiting.bytes.empty())
                closeSocket(waiting.sock);
            else
                refuseAsTooSlow(waiting.sock);
            return true;
        });
        // The mutex is still held here, so the dispatch function must not call admit() or stop()
        // on this thread.
        for (auto& [sock, bytes] : ready)
            m_dispatch(sock, std::move(bytes));
        ready.clear();
    }
}

} // namespace testserver
