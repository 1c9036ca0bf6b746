#include "data/services/document_fetcher.h"

#include "data/models/document_content.h"
#include "data/models/document_source.h"
#include "data/services/app_exception.h"
#include "data/services/bounded_reply_reader.h"
#include "data/services/http_status_error.h"
#include "data/services/reply_finished.h"
#include "data/services/request_context.h"

#include <QDeadlineTimer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <algorithm>
#include <memory>

DocumentFetcher::DocumentFetcher(RequestContext& context, NetworkAccess network, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_http(std::move(network))
{ }

// The HTTP client aborts the reads in flight.
DocumentFetcher::~DocumentFetcher() = default;

bool DocumentFetcher::sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().toLower() == b.scheme().toLower() && a.host().toLower() == b.host().toLower()
        && a.port(a.scheme() == QStringLiteral("https") ? 443 : 80)
        == b.port(b.scheme() == QStringLiteral("https") ? 443 : 80);
}

QCoro::Task<QByteArray> DocumentFetcher::fetch(QString url, Access access)
{
    // Read once: the context is not touched after the first wait.
    const std::optional<QString> token
        = access == Access::session ? m_context.token() : std::nullopt;
    QUrl address(url);
    const QUrl first = address;
    // One deadline for the whole fetch, however many redirects it follows.
    const QDeadlineTimer deadline(m_deadline);
    const QPointer<DocumentFetcher> self(this);
    for (int hop = 0; hop <= maxRedirects; ++hop) {
        if (!self)
            throw AppException(QStringLiteral("Erreur réseau : lecture annulée"));
        QNetworkRequest request(address);
        request.setAttribute(
            QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // The token goes to the address it was given for, never to another origin a redirect names.
        if (sameOrigin(address, first) && DocumentSources::mayCarryToken(address)) {
            if (const std::optional<QByteArray> bearer = RequestHeaders::authorization(token))
                request.setRawHeader(QByteArrayLiteral("Authorization"), *bearer);
        }
        const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
            m_http.startGet(request), [](QNetworkReply* r) { r->deleteLater(); });
        auto* body = new BoundedReplyReader(reply.get(), DocumentContent::maxBytes,
            std::max(
                std::chrono::milliseconds(1), std::chrono::milliseconds(deadline.remainingTime())));
        co_await ReplyFinished(reply.get());
        // Only locals from here on: the fetcher may be gone (its destruction aborts the reply).
        if (body->cut() == BoundedReplyReader::Cut::tooLarge)
            throw AppException(DocumentContent::tooLargeMessage());
        if (body->cut() == BoundedReplyReader::Cut::tooSlow)
            throw AppException(QStringLiteral("Erreur réseau : ")
                + BoundedReplyReader::cutReason(body->cut(), DocumentContent::maxBytes));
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
            // A redirect leads to another web address only, never to a file or a resource.
            const QString scheme = address.scheme().toLower();
            if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
                break;
            // The document server's reads stay on the document server.
            if (access == Access::session && !sameOrigin(address, first))
                throw AppException(
                    QStringLiteral("Erreur réseau : redirection vers une autre adresse refusée"));
            continue;
        }
        if (code < 200 || code >= 300)
            throw HttpStatusError(
                QStringLiteral("Erreur serveur (document): ") + QString::number(code), code,
                HttpStatusError::reasonOf(QString::fromUtf8(body->takeBody())));
        co_return body->takeBody();
    }
    throw AppException(QStringLiteral("Erreur serveur (document, redirection)"));
}
