#pragma once

#include "request_limits.h"

#include <httplib.h>

namespace testserver {

// An HTTP server whose connections read each request within RequestLimits, so that no client can
// hold a worker or its memory by sending headers without end or a request byte by byte. A refused
// request is answered with an error envelope and its connection closed. Otherwise it serves as
// httplib::Server does, keep-alive included.
class GuardedHttpServer : public httplib::Server
{
public:
    explicit GuardedHttpServer(const RequestLimits& limits);

private:
    bool process_and_close_socket(socket_t sock) override;
    bool _awaitRequest(socket_t sock) const;

    RequestLimits m_limits;
};

} // namespace testserver
