#pragma once

#include "kept_reply.h"

#include <functional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace testserver {

struct ServerContext;
struct Session;

// Where an area's route file registers its handlers. Paths are given after the base path
// ("/objects", R"(/object/([^/]+)/id/(\d+))"). Every handler is wrapped so that:
// - the scripted delays and replies of the tests apply first (once the request is read whole,
//   so that a connection kept alive by the client stays usable);
// - a RequestError it throws answers its status with an error envelope, any other exception
//   answers 500.
// A registry lives only while the routes are set; the handlers keep the context, which outlives
// the HTTP server.
// Routes that write are given as a WriteRoute, which runs as one transaction
// (RowStore::atomically) under the caller's session (401 without one). A write that carries an
// "Idempotency-Key" runs once per tenant and key (see WriteReplies): the same request again gets
// the reply built from the rows the first one wrote, as they are stored then, and writes nothing;
// another request under a kept key is refused (422, keyReusedReason) and writes nothing; a write
// refused or failed keeps no key. Other routes take no notice of the key.
class RouteRegistry
{
public:
    // A handler gets the server's shared state with each request.
    using Handler
        = std::function<void(ServerContext&, const httplib::Request&, httplib::Response&)>;

    // A route that writes, in two parts, so that a write's reply can be built again from its rows.
    struct WriteRoute
    {
        // Writes what the request asks (its refusals are RequestErrors) and answers what its
        // reply shows.
        std::function<KeptReply(ServerContext&, const Session&, const httplib::Request&)> write;
        // The reply's body: the rows that `reply` names as they are stored now (rows gone since
        // are left out).
        std::function<Json(ServerContext&, const Session&, const KeptReply& reply)> answer;
    };

    RouteRegistry(httplib::Server& http, ServerContext& context);

    void get(const std::string& path, Handler handler);
    void post(const std::string& path, Handler handler);
    void post(const std::string& path, WriteRoute route);
    void put(const std::string& path, Handler handler);
    void remove(const std::string& path, WriteRoute route);

    ServerContext& context() { return m_context; }

private:
    using HttpHandler = std::function<void(const httplib::Request&, httplib::Response&)>;
    HttpHandler _wrapped(Handler handler);
    static Handler _writing(WriteRoute route);

    httplib::Server& m_http;
    ServerContext& m_context;
};

} // namespace testserver
