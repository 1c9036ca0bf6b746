#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

// A server reply as the data calls read it: the status and the body decoded to text.
struct HttpReply
{
    int status = 0;
    QString body;
    // The "Authorization" header that the request carried (empty for none): which session a
    // refusal answers. Held in memory only, never logged.
    QByteArray sentAuthorization;
};

// Why a request got no reply that can be read: "Erreur réseau : " and the reason, and whether
// the server may have received the request (all but a connection never made).
struct NetworkFailure
{
    QString message;
    bool mayHaveArrived = true;
};

// A reply, or the network failure that stood in its place.
using HttpOutcome = std::variant<HttpReply, NetworkFailure>;

// The network manager that every client of one run sends through (the state container holds it):
// one connection pool and one transfer thread for the whole program. It lives as long as the last
// client that holds it.
using NetworkAccess = std::shared_ptr<QNetworkAccessManager>;

// The HTTP client of the data calls: the login client and the document reads send through it
// too, all on the run's one network manager. Every request carries a transfer time-out (a server
// that stops answering) and an overall deadline (a server that never stops), and its reply is read
// within a size limit as it arrives: each fails the request like a network error. A request that
// gets no reply at all, or whose reply is cut, throws NetworkError ("Erreur réseau : " + the
// reason; an AppException); any other reply, whatever its status, is answered. A redirect is
// followed to the same origin only (scheme, host and port): the token, a sign-in's password and a
// save's body never go to a host that a reply names; a redirect elsewhere fails like a network
// error.
class HttpClient : public QObject
{
    Q_OBJECT
public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    static constexpr std::chrono::milliseconds defaultTransferTimeout { 60000 };
    static constexpr std::chrono::milliseconds defaultOverallDeadline { 300000 };

    // Sends through `network`, which must not be null.
    explicit HttpClient(NetworkAccess network, QObject* parent = nullptr);
    // Aborts the requests that this client started and that are still in flight (not those of
    // the other clients of the manager): their callers resume with the network error.
    ~HttpClient() override;

    void setTransferTimeout(std::chrono::milliseconds timeout) { m_transferTimeout = timeout; }
    void setOverallDeadline(std::chrono::milliseconds deadline) { m_overallDeadline = deadline; }

    // POSTs `body` (none: an empty body) with the headers in their order.
    QCoro::Task<HttpReply> post(QString url, Headers headers, std::optional<QByteArray> body);
    // GETs `url` with the headers in their order.
    QCoro::Task<HttpReply> get(QString url, Headers headers);
    // GETs `url` like get(), but answers a network failure rather than throwing it: for a call
    // that fails whenever the server is out of reach and only logs it (the version check).
    QCoro::Task<HttpOutcome> tryGet(QString url, Headers headers);
    // Sends DELETE for `url`, without a body.
    QCoro::Task<HttpReply> deleteResource(QString url, Headers headers);

    // Starts a GET or a POST of `request` as it stands, for a caller that reads the reply itself
    // (same-origin redirects only, unless the request sets its own redirect policy). The caller
    // deletes the reply (deleteLater) once done; the client aborts it if destroyed
    // first.
    QNetworkReply* startGet(const QNetworkRequest& request);
    QNetworkReply* startPost(const QNetworkRequest& request, const QByteArray& body);

    // A body decoded by the charset of its Content-Type: a named charset as that charset,
    // "application/json" without one as UTF-8, anything else as Latin-1.
    static QString decodeBody(const QByteArray& body, const QByteArray& contentType);

private:
    // `request` following redirects to its own origin only, unless it chose its own policy.
    static QNetworkRequest _sameOriginOnly(QNetworkRequest request);
    QNetworkRequest _request(const QString& url, const Headers& headers) const;
    // Keeps `sent` in the list of this client's replies, aborted if the client goes first.
    QNetworkReply* _track(QNetworkReply* sent);
    // Waits for `sent` and reads its reply within the client's limits; takes ownership of it.
    QCoro::Task<HttpReply> _finish(QNetworkReply* sent);
    static QCoro::Task<HttpReply> _read(
        QNetworkReply* sent, qint64 maxBytes, std::chrono::milliseconds deadline);
    static QCoro::Task<HttpOutcome> _readOutcome(
        QNetworkReply* sent, qint64 maxBytes, std::chrono::milliseconds deadline);

    NetworkAccess m_network;
    // The replies started here; a reply deleted by its reader reads as null.
    QList<QPointer<QNetworkReply>> m_replies;
    std::chrono::milliseconds m_transferTimeout = defaultTransferTimeout;
    std::chrono::milliseconds m_overallDeadline = defaultOverallDeadline;
    qint64 m_maxReplyBytes;
};
