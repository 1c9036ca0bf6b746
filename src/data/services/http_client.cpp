#include "data/services/http_client.h"

#include "data/models/json_text.h"
#include "data/services/app_exception.h"
#include "data/services/bounded_reply_reader.h"
#include "data/services/heap_return.h"
#include "data/services/network_error.h"
#include "data/services/reply_finished.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>

#include <memory>

namespace {
// Marks a reply aborted because its client is being destroyed.
constexpr const char* abortedByOwner = "abortedByOwner";

// False for a failure that made no connection: the server cannot have received the request.
bool mayHaveArrived(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProtocolUnknownError:
        return false;
    default:
        return true;
    }
}
} // namespace

HttpClient::HttpClient(NetworkAccess network, QObject* parent)
    : QObject(parent)
    , m_network(std::move(network))
    , m_maxReplyBytes(static_cast<qint64>(JsonText::maxBytes))
{
    Q_ASSERT(m_network);
}

HttpClient::~HttpClient()
{
    // The manager outlives this client, so a reply left running would resume its caller once
    // its owner is gone; an aborted one finishes at once. A caller that sends again while it
    // resumes is aborted in turn.
    while (!m_replies.isEmpty()) {
        const QPointer<QNetworkReply> reply = m_replies.takeLast();
        if (!reply)
            continue;
        reply->setProperty(abortedByOwner, true);
        reply->abort();
    }
}

QCoro::Task<HttpReply> HttpClient::post(
    QString url, Headers headers, std::optional<QByteArray> body)
{
    return _finish(_track(m_network->post(_request(url, headers), body.value_or(QByteArray()))));
}

QCoro::Task<HttpReply> HttpClient::get(QString url, Headers headers)
{
    return _finish(_track(m_network->get(_request(url, headers))));
}

QCoro::Task<HttpOutcome> HttpClient::tryGet(QString url, Headers headers)
{
    return _readOutcome(
        _track(m_network->get(_request(url, headers))), m_maxReplyBytes, m_overallDeadline);
}

QCoro::Task<HttpReply> HttpClient::deleteResource(QString url, Headers headers)
{
    return _finish(_track(m_network->deleteResource(_request(url, headers))));
}

QNetworkReply* HttpClient::startGet(const QNetworkRequest& request)
{
    return _track(m_network->get(_sameOriginOnly(request)));
}

QNetworkReply* HttpClient::startPost(const QNetworkRequest& request, const QByteArray& body)
{
    return _track(m_network->post(_sameOriginOnly(request), body));
}

QNetworkRequest HttpClient::_sameOriginOnly(QNetworkRequest request)
{
    if (!request.attribute(QNetworkRequest::RedirectPolicyAttribute).isValid())
        request.setAttribute(
            QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

QNetworkReply* HttpClient::_track(QNetworkReply* sent)
{
    m_replies.removeIf([](const QPointer<QNetworkReply>& reply) { return reply.isNull(); });
    m_replies.append(sent);
    return sent;
}

QNetworkRequest HttpClient::_request(const QString& url, const Headers& headers) const
{
    QNetworkRequest request { QUrl(url) };
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    request.setTransferTimeout(static_cast<int>(m_transferTimeout.count()));
    return _sameOriginOnly(std::move(request));
}

QCoro::Task<HttpReply> HttpClient::_finish(QNetworkReply* sent)
{
    return _read(sent, m_maxReplyBytes, m_overallDeadline);
}

QCoro::Task<HttpReply> HttpClient::_read(
    QNetworkReply* sent, qint64 maxBytes, std::chrono::milliseconds deadline)
{
    HttpOutcome outcome = co_await _readOutcome(sent, maxBytes, deadline);
    if (const auto* failure = std::get_if<NetworkFailure>(&outcome))
        throw NetworkError(failure->message, failure->mayHaveArrived);
    co_return std::get<HttpReply>(std::move(outcome));
}

QCoro::Task<HttpOutcome> HttpClient::_readOutcome(
    QNetworkReply* sent, qint64 maxBytes, std::chrono::milliseconds deadline)
{
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        sent, [](QNetworkReply* r) { r->deleteLater(); });
    auto* body = new BoundedReplyReader(sent, maxBytes, deadline);
    co_await ReplyFinished(reply.get());
    // The client may be gone (its destruction aborts the reply): only locals from here on.
    if (body->cut() != BoundedReplyReader::Cut::none)
        co_return NetworkFailure { QStringLiteral("Erreur réseau : ")
            + BoundedReplyReader::cutReason(body->cut(), maxBytes) };

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A connection that failed after the status came (a reply cut short) fails like one that
    // brought none: what came of the body is not the reply.
    const bool connectionFailed = reply->error() != QNetworkReply::NoError
        && reply->error() < QNetworkReply::ProxyConnectionRefusedError;
    if (!status.isValid() || connectionFailed) {
        // Apart from the client's destruction, only the transfer time-out cancels a request.
        const bool timedOut = reply->error() == QNetworkReply::OperationCanceledError
            && !reply->property(abortedByOwner).toBool();
        const QString reason
            = timedOut ? QStringLiteral("délai d'attente dépassé") : reply->errorString();
        co_return NetworkFailure { QStringLiteral("Erreur réseau : ") + reason,
            mayHaveArrived(reply->error()) };
    }
    const QByteArray bytes = body->takeBody();
    // Once the caller has read the reply (in this turn of the event loop), its memory goes back.
    HeapReturn::afterReply(bytes.size());
    co_return HttpReply { status.toInt(),
        decodeBody(bytes, reply->rawHeader(QByteArrayLiteral("Content-Type"))),
        reply->request().rawHeader(QByteArrayLiteral("Authorization")) };
}

QString HttpClient::decodeBody(const QByteArray& body, const QByteArray& contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        if (!parameter.toLower().startsWith("charset="))
            continue;
        QByteArray charset = parameter.mid(8).trimmed();
        if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
            charset = charset.mid(1, charset.size() - 2);
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(body);
        return QString::fromLatin1(body);
    }
    if (parts.value(0).trimmed().toLower() == "application/json")
        return QString::fromUtf8(body);
    return QString::fromLatin1(body);
}
