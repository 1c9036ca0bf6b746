#pragma once

#include "connection_reception.h"
#include "request_limits.h"

#include <httplib.h>

#include <cstddef>
#include <string>

namespace testserver {

// An HTTP server whose connections read each request within RequestLimits, so that no client can
// hold a worker or its memory by sending headers without end or a request byte by byte. A
// connection waits for its header in the ConnectionReception, holding no worker: only a request
// whose header is in takes one of the `workers`. A refused request is answered with an error
// envelope and its connection closed. Otherwise it serves as httplib::Server does, keep-alive
// included.
// What a handler served by a GuardedHttpServer may do to the connection of its request, from the
// worker thread that runs it (the test faults). Outside such a handler both do nothing.
class ServedConnection
{
public:
    // Sends what the reply wrote so far; false when the connection is gone, or there is none.
    static bool flush();
    // Closes the connection once the handler returns, and sends nothing of its reply.
    static void drop();
};

class GuardedHttpServer : public httplib::Server
{
public:
    GuardedHttpServer(const RequestLimits& limits, std::size_t workers);

private:
    class WorkerQueue;

    bool process_and_close_socket(socket_t sock) override;
    // Serves the request whose header `received` holds (with what followed it), then hands a
    // kept-alive connection back to the reception.
    void _serve(socket_t sock, std::string received);

    RequestLimits m_limits;
    ConnectionReception m_reception;
};

} // namespace testserver
