#pragma once

#include "data/models/json.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

class AppContainer;
struct ApiClientReply;

// The HTTP client of the login request: a base address fixed when it is built, a connect
// time-out, and a hook that may add headers before each request. Replies are decoded as JSON;
// a status outside 200 to 299 fails the request with an ApiClientError that carries the reply.
class ApiClient : public QObject
{
    Q_OBJECT
public:
    using RequestHook = std::function<void(QNetworkRequest&)>;

    static constexpr std::chrono::milliseconds defaultConnectTimeout { 5000 };

    ApiClient(QString baseUrl, RequestHook beforeRequest, QObject* parent = nullptr);

    const QString& baseUrl() const { return m_baseUrl; }
    void setConnectTimeout(std::chrono::milliseconds timeout) { m_connectTimeout = timeout; }

    // POSTs `body` as JSON to `url`: a full address, or a path appended to the base address.
    QCoro::Task<ApiClientReply> post(QString url, Json body);

private:
    QString m_baseUrl;
    RequestHook m_beforeRequest;
    std::chrono::milliseconds m_connectTimeout = defaultConnectTimeout;
    QNetworkAccessManager m_network;
};

// A login client on Helper::baseUrl that sends the bearer token of the container's token
// holder, when it holds one.
std::shared_ptr<ApiClient> createApiClient(AppContainer* container);
