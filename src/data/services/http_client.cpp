#include "data/services/http_client.h"

#include "data/models/json_text.h"
#include "data/services/app_exception.h"
#include "data/services/bounded_reply_reader.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>

#include <QCoro/QCoroNetworkReply>

#include <memory>

namespace {
// Marks a reply aborted because its client is being destroyed.
constexpr const char* abortedByOwner = "abortedByOwner";
} // namespace

HttpClient::HttpClient(QObject* parent)
    : QObject(parent)
    , m_maxReplyBytes(static_cast<qint64>(JsonText::maxBytes))
{ }

HttpClient::~HttpClient()
{
    // A reply destroyed with the network manager would never finish, and its caller would wait
    // for ever; an aborted one finishes at once.
    for (QNetworkReply* reply : m_network.findChildren<QNetworkReply*>()) {
        reply->setProperty(abortedByOwner, true);
        reply->abort();
    }
}

QCoro::Task<HttpReply> HttpClient::post(
    QString url, Headers headers, std::optional<QByteArray> body)
{
    return _finish(m_network.post(_request(url, headers), body.value_or(QByteArray())));
}

QCoro::Task<HttpReply> HttpClient::get(QString url, Headers headers)
{
    return _finish(m_network.get(_request(url, headers)));
}

QCoro::Task<HttpReply> HttpClient::deleteResource(QString url, Headers headers)
{
    return _finish(m_network.deleteResource(_request(url, headers)));
}

QNetworkReply* HttpClient::startGet(const QNetworkRequest& request)
{
    return m_network.get(request);
}

QNetworkReply* HttpClient::startPost(const QNetworkRequest& request, const QByteArray& body)
{
    return m_network.post(request, body);
}

QNetworkRequest HttpClient::_request(const QString& url, const Headers& headers) const
{
    QNetworkRequest request { QUrl(url) };
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    request.setTransferTimeout(static_cast<int>(m_transferTimeout.count()));
    return request;
}

QCoro::Task<HttpReply> HttpClient::_finish(QNetworkReply* sent)
{
    return _read(sent, m_maxReplyBytes, m_overallDeadline);
}

QCoro::Task<HttpReply> HttpClient::_read(
    QNetworkReply* sent, qint64 maxBytes, std::chrono::milliseconds deadline)
{
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        sent, [](QNetworkReply* r) { r->deleteLater(); });
    auto* body = new BoundedReplyReader(sent, maxBytes, deadline);
    co_await reply.get();
    // The client may be gone (its destruction aborts the reply): only locals from here on.
    if (body->cut() != BoundedReplyReader::Cut::none)
        throw AppException(QStringLiteral("Erreur réseau : ")
            + BoundedReplyReader::cutReason(body->cut(), maxBytes));

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        // Apart from the client's destruction, only the transfer time-out cancels a request.
        const bool timedOut = reply->error() == QNetworkReply::OperationCanceledError
            && !reply->property(abortedByOwner).toBool();
        const QString reason
            = timedOut ? QStringLiteral("délai d'attente dépassé") : reply->errorString();
        throw AppException(QStringLiteral("Erreur réseau : ") + reason);
    }
    co_return HttpReply { status.toInt(),
        decodeBody(body->takeBody(), reply->rawHeader(QByteArrayLiteral("Content-Type"))) };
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
