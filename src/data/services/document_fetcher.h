#pragma once

#include "data/services/http_client.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class RequestContext;

// Reads a document's bytes from a web address or the document server's file API, at most
// DocumentContent::maxBytes of them and within an overall deadline. The session's token comes from
// the request context, and only for a read of the document server. Redirects are followed here,
// at most a few, so that the token is judged for every address the request reaches: it goes only
// to the origin of the address it was given for (never along a redirect to another origin), only
// over https or to this machine, and it is never written to the log.
class DocumentFetcher : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxRedirects = 5;
    static constexpr std::chrono::milliseconds defaultDeadline { 300000 };

    // Whether a read goes with the session's token: only the document server's address does.
    enum class Access { anonymous, session };

    // `context` outlives the fetcher; the reads go through `network`.
    DocumentFetcher(RequestContext& context, NetworkAccess network, QObject* parent = nullptr);
    // Aborts the reads in flight: their callers resume with the network error.
    ~DocumentFetcher() override;

    // The body of a GET of `url`; with Access::session, the header "Authorization" "Bearer " +
    // the context's token goes with it where the address allows (no token: no header). Throws
    // AppException "Erreur réseau : " + the reason without a reply, HttpStatusError "Erreur
    // serveur (document): " + the status for a status that is not 2xx (with the reason its reply
    // gave); a reply past the limit throws DocumentContent::tooLargeMessage(). A redirect is
    // followed within the web only; with Access::session, to the same origin only (another
    // origin throws AppException "Erreur réseau : redirection vers une autre adresse refusée").
    QCoro::Task<QByteArray> fetch(QString url, Access access);

    void setDeadline(std::chrono::milliseconds deadline) { m_deadline = deadline; }
    // Same scheme, host and port.
    static bool sameOrigin(const QUrl& a, const QUrl& b);

private:
    RequestContext& m_context;
    std::chrono::milliseconds m_deadline = defaultDeadline;
    HttpClient m_http;
};
