#pragma once

#include <functional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace testserver {

struct ServerContext;

// Where an area's route file registers its handlers. Paths are given after the base path
// ("/objects", R"(/object/([^/]+)/id/(\d+))"). Every handler is wrapped so that:
// - the scripted delays and replies of the tests apply first (once the request is read whole,
//   so that a connection kept alive by the client stays usable);
// - a RequestError it throws answers its status with an error envelope, any other exception
//   answers 500.
// A registry lives only while the routes are set; the handlers keep the context, which outlives
// the HTTP server.
class RouteRegistry
{
public:
    // A handler gets the server's shared state with each request.
    using Handler
        = std::function<void(ServerContext&, const httplib::Request&, httplib::Response&)>;

    RouteRegistry(httplib::Server& http, ServerContext& context);

    void get(const std::string& path, Handler handler);
    void post(const std::string& path, Handler handler);
    void put(const std::string& path, Handler handler);
    void remove(const std::string& path, Handler handler);

    ServerContext& context() { return m_context; }

private:
    using HttpHandler = std::function<void(const httplib::Request&, httplib::Response&)>;
    HttpHandler _wrapped(Handler handler);

    httplib::Server& m_http;
    ServerContext& m_context;
};

} // namespace testserver
