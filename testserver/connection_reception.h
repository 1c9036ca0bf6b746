#pragma once

#include "request_limits.h"

#include <httplib.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testserver {

// Where connections wait for their request's header without holding a worker. One thread reads
// every waiting connection as its bytes come; a connection is handed on once its header is in
// (the bytes read so far with it), and closed at its deadline (a request still coming is answered
// 408 first). A peer keeps at most RequestLimits::maxWaitingPerPeer connections waiting, and all
// peers together RequestLimits::maxWaiting: beyond them the peer's (or anyone's) longest waiting
// one is closed, so that slow senders cannot crowd out the others.
class ConnectionReception
{
public:
    using Clock = std::chrono::steady_clock;
    // Serves a connection whose header is in; given the bytes read from it so far.
    using Dispatch = std::function<void(socket_t, std::string)>;

    explicit ConnectionReception(const RequestLimits& limits);
    ~ConnectionReception();
    ConnectionReception(const ConnectionReception&) = delete;
    ConnectionReception& operator=(const ConnectionReception&) = delete;

    // Starts reading; `dispatch` runs on the reception's thread and must not block.
    void start(Dispatch dispatch);
    // Closes every waiting connection and stops: nothing is dispatched once it returns, and a
    // connection admitted later is closed at once.
    void stop();

    // Takes `sock` until its header is in or `deadline` passes. `idle`: a kept-alive connection
    // between two requests, closed quietly at its deadline unless a request has begun, which then
    // has the request time limit. `received`: what was read of the connection's next request
    // already (a client may send it before the answer to the previous one); a whole header in
    // it is handed on at once.
    void admit(socket_t sock, Clock::time_point deadline, bool idle, std::string received = {});

private:
    struct Waiting
    {
        socket_t sock;
        std::string peer;
        std::string bytes;
        Clock::time_point since;
        Clock::time_point deadline;
        bool idle;
        // The header is in (or past the limit): to be served without reading more.
        bool headerIn;
    };

    void _run();
    // Whether `bytes` hold a whole header, or more than a header may hold.
    bool _headerIn(const std::string& bytes, std::size_t searchFrom) const;
    // Reads what `waiting` has; true when it is to leave the reception (`ready`: to be served).
    bool _read(Waiting& waiting, bool& ready) const;
    void _evictOldest(const std::string* peer);
    void _wake();

    RequestLimits m_limits;
    Dispatch m_dispatch;
    std::mutex m_mutex;
    std::vector<Waiting> m_waiting;
    bool m_running = false;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    std::thread m_thread;
};

} // namespace testserver
