#include "data/services/document_fetcher.h"

#include "data/models/document_source.h"
#include "data/services/app_exception.h"
#include "data/services/request_context.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <QCoro/QCoroNetworkReply>

#include <memory>

DocumentFetcher::DocumentFetcher(QObject* parent)
    : QObject(parent)
{ }

DocumentFetcher::~DocumentFetcher()
{
    for (QNetworkReply* reply : m_network.findChildren<QNetworkReply*>())
        reply->abort();
}

QCoro::Task<QByteArray> DocumentFetcher::fetch(QString url, std::optional<QString> token)
{
    QUrl address(url);
    const QPointer<DocumentFetcher> self(this);
    for (int hop = 0; hop <= maxRedirects; ++hop) {
        if (!self)
            throw AppException(QStringLiteral("Erreur réseau : lecture annulée"));
        QNetworkRequest request(address);
        request.setAttribute(
            QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        if (DocumentSources::mayCarryToken(address)) {
            if (const std::optional<QByteArray> bearer = RequestHeaders::authorization(token))
                request.setRawHeader(QByteArrayLiteral("Authorization"), *bearer);
        }
        const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
            m_network.get(request), [](QNetworkReply* r) { r->deleteLater(); });
        co_await reply.get();
        // Only locals from here on: the fetcher may be gone (its destruction aborts the reply).
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            throw AppException(QStringLiteral("Erreur réseau : ") + reply->errorString());
        const int code = status.toInt();
        if (code >= 300 && code < 400) {
            const QUrl target
                = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
            if (!target.isValid())
                break;
            address = address.resolved(target);
            continue;
        }
        if (code < 200 || code >= 300)
            throw AppException(
                QStringLiteral("Erreur serveur (document, ") + QString::number(code) + u')');
        co_return reply->readAll();
    }
    throw AppException(QStringLiteral("Erreur serveur (document, redirection)"));
}
