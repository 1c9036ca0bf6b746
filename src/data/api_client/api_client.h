#pragma once

#include "data/models/json.h"
#include "data/services/http_client.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

class RequestContext;
struct ApiClientReply;

// The HTTP client of the login request. At each request it reads the base address and the bearer
// token (sent when there is one) from its request context. Replies are decoded as JSON; a status
// outside 200 to 299 fails the request with an ApiClientError that carries the reply. Destroying
// the client aborts its requests: their callers resume with an ApiClientError. A caller keeps the
// client alive across its co_await (hold the shared pointer, not the holder's reference).
class ApiClient : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultConnectTimeout { 5000 };
    // However its bytes come, a reply is over by then (and read within the JSON reader's limit).
    static constexpr std::chrono::milliseconds maxAnswerTime { 300000 };

    // `context` may be null (the built-in address, no token). A context that is also a QObject
    // reads as null once destroyed, so a client kept past it still answers: it holds the network
    // manager it sends through, `network`.
    ApiClient(RequestContext* context, NetworkAccess network, QObject* parent = nullptr);
    ~ApiClient() override;

    // The base address that a request would use now.
    QString baseUrl() const;
    void setConnectTimeout(std::chrono::milliseconds timeout) { m_connectTimeout = timeout; }

    // POSTs `body` as JSON to `url`: a full address, or a path appended to the base address. With
    // `timeout`, a request that has not been answered in that time is aborted (no reply).
    QCoro::Task<ApiClientReply> post(
        QString url, Json body, std::optional<std::chrono::milliseconds> timeout = std::nullopt);

private:
    // The context, while it exists.
    RequestContext* _context() const;

    RequestContext* m_context;
    // Set when the context is a QObject, to know when it is gone.
    QPointer<QObject> m_contextObject;
    bool m_contextIsObject = false;
    std::chrono::milliseconds m_connectTimeout = defaultConnectTimeout;
    // Last, so that it goes first and aborts the requests in flight.
    HttpClient m_http;
};

// A login client of `context` that sends through `network`.
std::shared_ptr<ApiClient> createApiClient(RequestContext* context, NetworkAccess network);
