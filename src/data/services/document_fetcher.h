#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// Reads a document's bytes from a web address or the document server's file API. Redirects are
// followed here, at most a few, so that the session's token is judged for every address the
// request reaches: it goes only to https addresses or to this machine (never over plain http to
// another host), and it is never written to the log.
class DocumentFetcher : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxRedirects = 5;

    explicit DocumentFetcher(QObject* parent = nullptr);
    // Aborts the reads in flight: their callers resume with the network error.
    ~DocumentFetcher() override;

    // The body of a GET of `url`; the header "Authorization" "Bearer " + `token` goes with it
    // where the address allows (none: no header). Throws AppException "Erreur réseau : " + the
    // reason without a reply, "Erreur serveur (document, " + the status + ")" for a status that
    // is not 2xx.
    QCoro::Task<QByteArray> fetch(QString url, std::optional<QString> token);

private:
    QNetworkAccessManager m_network;
};
