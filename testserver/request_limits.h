#pragma once

#include <chrono>
#include <cstddef>

namespace testserver {

// What reading one request may cost the server before its handler runs.
struct RequestLimits
{
    // The request line and headers together; more is answered 431.
    std::size_t maxHeaderBytes = 64 * 1024;
    // Header lines; more is answered 431.
    std::size_t maxHeaderCount = 100;
    // Connections waiting for their request's header, from one peer address and from all; beyond
    // them the longest waiting is closed.
    std::size_t maxWaitingPerPeer = 64;
    std::size_t maxWaiting = 512;
    // From the request's first byte to its last, headers and body, whatever the pace of each
    // read; a slower request is answered 408.
    std::chrono::milliseconds timeLimit { 10000 };
};

} // namespace testserver
