#include "guarded_http_server.h"

#include "routes/route_support.h"
#include "worker_pool.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

namespace testserver {
namespace {

using Clock = std::chrono::steady_clock;

// Reply bytes gathered before they are sent: a small reply (status line, headers and body) leaves
// in one write, a large one in pieces of about this size.
constexpr std::size_t sendChunkBytes = 64 * 1024;

// The milliseconds left until `deadline`, rounded up so that a wait of that length reaches it; at
// least 0.
int millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Waits until `sock` has `events`, at most `timeout` and never past a server stop (checked every
// 50 ms). True when the socket is ready.
bool awaitSocket(
    socket_t sock, short events, Clock::time_point until, const std::atomic<socket_t>& listening)
{
    while (listening != INVALID_SOCKET) {
        const int left = millisecondsUntil(until);
        pollfd watched { sock, events, 0 };
        const int ready = ::poll(&watched, 1, std::min(left, 50));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
        if (left == 0)
            return false;
    }
    return false;
}

std::string addressText(const sockaddr_storage& address, int& port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(&address);
        ::inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text);
        port = ntohs(ipv4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto* ipv6 = reinterpret_cast<const sockaddr_in6*>(&address);
        ::inet_ntop(AF_INET6, &ipv6->sin6_addr, text, sizeof text);
        port = ntohs(ipv6->sin6_port);
    }
    return text;
}

// One request read from a connection within RequestLimits. Reads are buffered, as httplib reads
// a request line by line; the header bytes and lines are counted until the blank line that ends
// them. A refused request is answered here, and the answer that httplib then writes is dropped.
// Writes are gathered and sent by flush() (or before the next read, or once a chunk is full), so
// that httplib's separate writes of the headers and the body leave as one.
class LimitedRequestStream final : public httplib::Stream
{
public:
    // `received`: what the reception read of the request already.
    LimitedRequestStream(socket_t sock, const RequestLimits& limits,
        std::chrono::microseconds readTimeout, std::chrono::microseconds writeTimeout,
        const std::atomic<socket_t>& listening, std::string received)
        : m_socket(sock)
        , m_limits(limits)
        , m_readTimeout(readTimeout)
        , m_writeTimeout(writeTimeout)
        , m_listening(listening)
        , m_deadline(Clock::now() + limits.timeLimit)
        , m_buffer(std::max(received.size(), chunkSize))
        , m_filled(received.size())
    {
        std::copy(received.begin(), received.end(), m_buffer.begin());
        m_headerTooLarge = !_countHeader(m_buffer.data(), m_filled);
    }

    bool refused() const { return m_refused; }
    bool dropped() const { return m_dropped; }
    // Nothing more of the reply is sent: what was written is forgotten, what is written is
    // swallowed.
    void drop()
    {
        m_dropped = true;
        m_pending.clear();
    }
    // What was read from the connection past the request: the beginning of the next one.
    std::string unread() const
    {
        return std::string(m_buffer.data() + m_offset, m_buffer.data() + m_filled);
    }

    // Sends what was written and not yet sent; false when the connection fails.
    bool flush()
    {
        std::size_t sent = 0;
        while (sent < m_pending.size()) {
            const ssize_t written = _send(m_pending.data() + sent, m_pending.size() - sent);
            if (written <= 0)
                return false;
            sent += static_cast<std::size_t>(written);
        }
        m_pending.clear();
        return true;
    }

    bool is_readable() const override
    {
        return m_offset < m_filled || (!m_refused && _awaitReadable());
    }

    bool is_writable() const override
    {
        return awaitSocket(m_socket, POLLOUT, Clock::now() + m_writeTimeout, m_listening);
    }

    ssize_t read(char* ptr, size_t size) override
    {
        if (m_refused)
            return -1;
        if (m_headerTooLarge) {
            _refuse(
                431, "Request Header Fields Too Large", "En-têtes de la requête trop volumineux");
            return -1;
        }
        if (m_offset == m_filled) {
            if (!flush())
                return -1;
            if (Clock::now() >= m_deadline || !_awaitReadable()) {
                if (Clock::now() >= m_deadline)
                    _refuse(408, "Request Timeout", "Requête trop lente");
                return -1;
            }
            const ssize_t received = ::recv(m_socket, m_buffer.data(), chunkSize, 0);
            if (received <= 0)
                return received;
            m_offset = 0;
            m_filled = static_cast<std::size_t>(received);
            if (!_countHeader(m_buffer.data(), m_filled)) {
                _refuse(431, "Request Header Fields Too Large",
                    "En-têtes de la requête trop volumineux");
                return -1;
            }
        }
        const std::size_t taken = std::min(size, m_filled - m_offset);
        std::memcpy(ptr, m_buffer.data() + m_offset, taken);
        m_offset += taken;
        return static_cast<ssize_t>(taken);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        if (m_refused || m_dropped)
            return static_cast<ssize_t>(size);
        m_pending.append(ptr, size);
        if (m_pending.size() >= sendChunkBytes && !flush())
            return -1;
        return static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage address {};
        socklen_t length = sizeof address;
        if (::getpeername(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            ip = addressText(address, port);
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        sockaddr_storage address {};
        socklen_t length = sizeof address;
        if (::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            ip = addressText(address, port);
    }

    socket_t socket() const override { return m_socket; }

private:
    bool _awaitReadable() const
    {
        return awaitSocket(
            m_socket, POLLIN, std::min(Clock::now() + m_readTimeout, m_deadline), m_listening);
    }

    ssize_t _send(const char* ptr, size_t size)
    {
        if (!is_writable())
            return -1;
        return ::send(m_socket, ptr, size, MSG_NOSIGNAL);
    }

    // False once the header grows past the limits.
    bool _countHeader(const char* data, std::size_t size)
    {
        for (std::size_t i = 0; i < size && !m_headerDone; ++i) {
            ++m_headerBytes;
            if (data[i] == '\n' && m_previous == '\r') {
                if (m_lineLength == 1)
                    m_headerDone = true;
                else
                    ++m_headerLines;
                m_lineLength = 0;
            } else {
                ++m_lineLength;
            }
            m_previous = data[i];
        }
        // The request line is not a header.
        return m_headerBytes <= m_limits.maxHeaderBytes
            && m_headerLines <= m_limits.maxHeaderCount + 1;
    }

    void _refuse(int status, const char* reason, const std::string& message)
    {
        const std::string body = envelope("error", false, message, nullptr).dump();
        const std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + reason
            + "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size())
            + "\r\nConnection: close\r\n\r\n" + body;
        // After what was written before it (a "100 Continue"), and whole.
        m_pending += reply;
        flush();
        m_refused = true;
    }

    socket_t m_socket;
    RequestLimits m_limits;
    std::chrono::microseconds m_readTimeout;
    std::chrono::microseconds m_writeTimeout;
    const std::atomic<socket_t>& m_listening;
    Clock::time_point m_deadline;
    static constexpr std::size_t chunkSize = 4096;
    std::vector<char> m_buffer;
    std::string m_pending;
    std::size_t m_offset = 0;
    std::size_t m_filled = 0;
    bool m_refused = false;
    bool m_dropped = false;
    bool m_headerTooLarge = false;
    bool m_headerDone = false;
    std::size_t m_headerBytes = 0;
    std::size_t m_headerLines = 0;
    std::size_t m_lineLength = 0;
    char m_previous = 0;
};

// The stream that the worker thread serves now, while its request is handled.
thread_local LimitedRequestStream* servedStream = nullptr;

class ServedStreamScope
{
public:
    explicit ServedStreamScope(LimitedRequestStream& stream) { servedStream = &stream; }
    ~ServedStreamScope() { servedStream = nullptr; }
    ServedStreamScope(const ServedStreamScope&) = delete;
    ServedStreamScope& operator=(const ServedStreamScope&) = delete;
};

// After a refusal: the answer is sent, then what the client still sends is read and dropped, so
// that closing does not reset the connection before the client reads the answer. A client busy
// sending a refused body (a slow machine's upload) goes on for as long as its bytes keep coming,
// up to ten seconds; one that pauses for a second is left.
void lingerAfterRefusal(socket_t sock)
{
    ::shutdown(sock, SHUT_WR);
    const auto end = Clock::now() + std::chrono::seconds(10);
    std::array<char, 16384> scratch {};
    while (Clock::now() < end) {
        const auto idleEnd = std::min(end, Clock::now() + std::chrono::seconds(1));
        pollfd watched { sock, POLLIN, 0 };
        if (::poll(&watched, 1, millisecondsUntil(idleEnd)) <= 0)
            return;
        if (::recv(sock, scratch.data(), scratch.size(), 0) <= 0)
            return;
    }
}

std::chrono::microseconds durationOf(time_t seconds, time_t microseconds)
{
    return std::chrono::seconds(seconds) + std::chrono::microseconds(microseconds);
}

} // namespace

bool ServedConnection::flush()
{
    return servedStream && !servedStream->dropped() && servedStream->flush();
}

void ServedConnection::drop()
{
    if (servedStream)
        servedStream->drop();
}

// The workers' pool, which starts the reception with the server's loop and stops it first when
// the loop ends, so that nothing is handed to the pool once it winds down.
class GuardedHttpServer::WorkerQueue final : public httplib::TaskQueue
{
public:
    WorkerQueue(GuardedHttpServer& server, std::size_t workers)
        : m_server(server)
        , m_pool(workers)
    {
        m_server.m_reception.start([this](socket_t sock, std::string received) {
            m_pool.enqueue([this, sock, received = std::move(received)]() mutable {
                m_server._serve(sock, std::move(received));
            });
        });
    }

    void enqueue(std::function<void()> fn) override { m_pool.enqueue(std::move(fn)); }

    void shutdown() override
    {
        m_server.m_reception.stop();
        m_pool.shutdown();
    }

private:
    GuardedHttpServer& m_server;
    WorkerPool m_pool;
};

GuardedHttpServer::GuardedHttpServer(const RequestLimits& limits, std::size_t workers)
    : m_limits(limits)
    , m_reception(limits)
{
    new_task_queue = [this, workers] { return new WorkerQueue(*this, workers); };
}

bool GuardedHttpServer::process_and_close_socket(socket_t sock)
{
    // A reply leaves as soon as it is written, without waiting for the client's acknowledgement
    // of the previous one.
    const int noDelay = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    m_reception.admit(sock, Clock::now() + m_limits.timeLimit, false);
    return true;
}

void GuardedHttpServer::_serve(socket_t sock, std::string received)
{
    LimitedRequestStream stream(sock, m_limits, durationOf(read_timeout_sec_, read_timeout_usec_),
        durationOf(write_timeout_sec_, write_timeout_usec_), svr_sock_, std::move(received));
    bool closed = false;
    bool served = false;
    {
        const ServedStreamScope scope(stream);
        served = process_request(stream, false, closed, nullptr);
    }
    served = !stream.dropped() && stream.flush() && served;
    if (served && !closed && !stream.refused()) {
        m_reception.admit(sock, Clock::now() + std::chrono::seconds(keep_alive_timeout_sec_), true,
            stream.unread());
        return;
    }
    // A reply that closes the connection (a refusal before the body was read, a 413 among them)
    // may leave the rest of the body unread: reading it lets the client read the reply.
    if (stream.refused() || closed)
        lingerAfterRefusal(sock);
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
}

} // namespace testserver
