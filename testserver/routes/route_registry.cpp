#include "route_registry.h"

#include "guarded_http_server.h"
#include "reply_encoding.h"
#include "request_error.h"
#include "request_fingerprint.h"
#include "route_support.h"
#include "server_context.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace testserver {
namespace {

// True when a Content-Length value is a number of at most `limit` bytes.
bool withinLength(const std::string& length, std::size_t limit)
{
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), value);
    return error == std::errc() && end == length.data() + length.size() && value <= limit;
}

// True when any Transfer-Encoding header names "chunked", in any letter case.
bool isChunked(const httplib::Request& request)
{
    const auto [first, last] = request.headers.equal_range("Transfer-Encoding");
    for (auto header = first; header != last; ++header) {
        std::string value = header->second;
        std::transform(value.begin(), value.end(), value.begin(),
            [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (value.find("chunked") != std::string::npos)
            return true;
    }
    return false;
}

// The header by which a write names the user action it belongs to.
constexpr const char* idempotencyHeader = "Idempotency-Key";

// The length that a trickled reply announces: far more bytes than a test waits for.
constexpr std::size_t trickledLength = 1024 * 1024;

// Answers the call with `fault` instead of a reply: the connection is closed, at once or after
// part of a reply, or the reply comes one byte at a time until the server stops or the client
// goes.
void applyFault(ServerContext& context, const ConnectionFault& fault, httplib::Response& response)
{
    response.status = 200;
    switch (fault.kind) {
    case ConnectionFault::Kind::DropBeforeReply:
    case ConnectionFault::Kind::WriteThenDrop:
        ServedConnection::drop();
        return;
    case ConnectionFault::Kind::DropMidReply: {
        // Declares twice the bytes that it sends; then the connection is closed.
        static const std::string part = R"({"type":"success","success":true,"data":[)";
        response.set_content_provider(part.size() * 2, "application/json",
            [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                return offset == 0 && sink.write(part.data(), part.size());
            });
        return;
    }
    case ConnectionFault::Kind::Trickle:
        // Each turn sends what was written (the headers first), waits, and writes one byte.
        response.set_content_provider(trickledLength, "application/json",
            [&faults = context.faults, interval = fault.interval](
                std::size_t, std::size_t, httplib::DataSink& sink) {
                return ServedConnection::flush() && faults.pause(interval) && sink.write(" ", 1);
            });
        return;
    }
}

// What the script of a call leaves to do.
enum class Scripted {
    // Nothing: the handler answers.
    none,
    // A scripted reply or fault was given in place of the handler.
    replied,
    // The handler answers, then the connection is closed before the reply.
    dropAfterHandler,
};

Scripted applyScript(
    ServerContext& context, const httplib::Request& request, httplib::Response& response)
{
    const std::string& base = context.options.basePath;
    if (request.path.compare(0, base.size(), base) != 0)
        return Scripted::none;
    SeenCall seen { request.body, std::nullopt, std::nullopt };
    if (request.has_header("Authorization"))
        seen.authorization = request.get_header_value("Authorization");
    if (request.has_header(idempotencyHeader))
        seen.idempotencyKey = request.get_header_value(idempotencyHeader);
    const std::string path = request.path.substr(base.size());
    const std::optional<ScriptedCall> call = context.faults.take(path, std::move(seen));
    if (!call)
        return Scripted::none;
    if (call->delay.count() > 0) {
        if (!context.faults.pause(call->delay)) {
            sendError(response, 503, "Serveur arrêté");
            return Scripted::replied;
        }
        context.faults.endDelay(path);
    }
    if (call->held && !context.faults.awaitRelease(path)) {
        sendError(response, 503, "Serveur arrêté");
        return Scripted::replied;
    }
    if (call->fault && call->fault->kind == ConnectionFault::Kind::WriteThenDrop)
        return Scripted::dropAfterHandler;
    if (call->fault) {
        applyFault(context, *call->fault, response);
        return Scripted::replied;
    }
    if (!call->reply)
        return Scripted::none;
    response.status = call->reply->status;
    response.set_content(call->reply->body, call->reply->contentType);
    return Scripted::replied;
}

// The reply that `route` gives to a write under `key` in the session's tenant: the first request
// under the key writes and keeps the key with its fingerprint and its reply; the same request
// again writes nothing and gets the kept reply; another request is refused. Runs inside the
// write's transaction.
KeptReply writeOnce(ServerContext& context, const RouteRegistry::WriteRoute& route,
    const Session& session, const std::string& key, const httplib::Request& request)
{
    const std::string fingerprint
        = requestFingerprint(session.userId, request.method, request.path, request.body);
    if (std::optional<WriteReplies::Kept> kept = context.writeReplies.find(session.tenant, key)) {
        if (kept->fingerprint != fingerprint)
            throw RequestError(422, keyReusedReason);
        return std::move(kept->reply);
    }
    KeptReply reply = route.write(context, session, request);
    if (reply.status >= 200 && reply.status < 300)
        context.writeReplies.keep(session.tenant, key, { fingerprint, reply });
    return reply;
}

// Runs a write route: the write, the key it carries and the reading of its reply are one
// transaction, so that a refusal or a failure of any part keeps nothing.
void handleWrite(ServerContext& context, const RouteRegistry::WriteRoute& route,
    const httplib::Request& request, httplib::Response& response)
{
    const Session session = authorize(context, request);
    const std::string key = request.get_header_value(idempotencyHeader);
    KeptReply reply;
    Json body;
    context.store.atomically([&] {
        reply = key.empty() ? route.write(context, session, request)
                            : writeOnce(context, route, session, key, request);
        body = route.answer(context, session, reply);
    });
    send(response, reply.status, body);
}

} // namespace

RouteRegistry::RouteRegistry(httplib::Server& http, ServerContext& context)
    : m_http(http)
    , m_context(context)
{
    using Request = httplib::Request;
    using Reply = httplib::Response;
    // Unknown paths still answer an envelope.
    m_http.set_error_handler(
        httplib::Server::HandlerWithResponse([](const Request&, Reply& response) {
            if (!response.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            sendError(response, response.status, "Chemin inconnu");
            return httplib::Server::HandlerResponse::Handled;
        }));
    m_http.set_exception_handler([](const Request&, Reply& response, std::exception_ptr) {
        sendError(response, 500, "Erreur interne");
    });
    // Runs once the headers are read, before the body: a body too large, or of a length not
    // given up front, is refused without being read, and the connection is closed.
    const std::size_t maxBody = m_context.options.maxBodyBytes;
    m_http.set_payload_max_length(maxBody);
    m_http.set_pre_routing_handler([maxBody](const Request& request, Reply& response) {
        if (isChunked(request)) {
            response.set_header("Connection", "close");
            sendError(response, 411, "Longueur du corps requise");
            return httplib::Server::HandlerResponse::Handled;
        }
        const std::string length = request.get_header_value("Content-Length");
        if (!length.empty() && !withinLength(length, maxBody)) {
            response.set_header("Connection", "close");
            sendError(response, 413, "Corps de la requête trop volumineux");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

void RouteRegistry::get(const std::string& path, Handler handler)
{
    m_context.routes.push_back("GET " + path);
    m_http.Get(m_context.options.basePath + path, _wrapped(std::move(handler)));
}

void RouteRegistry::post(const std::string& path, Handler handler)
{
    m_context.routes.push_back("POST " + path);
    m_http.Post(m_context.options.basePath + path, _wrapped(std::move(handler)));
}

void RouteRegistry::post(const std::string& path, WriteRoute route)
{
    post(path, _writing(std::move(route)));
}

void RouteRegistry::put(const std::string& path, Handler handler)
{
    m_context.routes.push_back("PUT " + path);
    m_http.Put(m_context.options.basePath + path, _wrapped(std::move(handler)));
}

void RouteRegistry::remove(const std::string& path, WriteRoute route)
{
    m_context.routes.push_back("DELETE " + path);
    m_http.Delete(m_context.options.basePath + path, _wrapped(_writing(std::move(route))));
}

RouteRegistry::Handler RouteRegistry::_writing(WriteRoute route)
{
    return [route = std::move(route)](ServerContext& context, const httplib::Request& request,
               httplib::Response& response) { handleWrite(context, route, request, response); };
}

RouteRegistry::HttpHandler RouteRegistry::_wrapped(Handler handler)
{
    // The registry is gone once the routes are set: the handler holds the context itself.
    return [&context = m_context, handler = std::move(handler)](
               const httplib::Request& request, httplib::Response& response) {
        try {
            const Scripted scripted = applyScript(context, request, response);
            if (scripted != Scripted::replied)
                handler(context, request, response);
            if (scripted == Scripted::dropAfterHandler)
                ServedConnection::drop();
        } catch (const RequestError& error) {
            sendError(response, error.status(), error.what());
        } catch (const std::exception& error) {
            sendError(response, 500, std::string("Erreur interne : ") + error.what());
        }
        encodeReply(request, response);
    };
}

} // namespace testserver
