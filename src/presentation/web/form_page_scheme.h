#pragma once

#include <QByteArray>
#include <QHash>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

// The program's own URL scheme, by which the form pages are served to the web view (a page of
// any size, where an HTML text handed over directly is limited to 2 MB).
class FormPageScheme : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    static const QByteArray name;

    // Declares the scheme to the web engine; true when the engine then knows it. Qt takes a
    // scheme until its engine starts (and asks for it before the application object wherever the
    // engine is linked from the start); the form pages' plugin, loaded later, declares it before
    // anything of the engine exists.
    static bool registerScheme();

    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    // The page's Content-Security-Policy: scripts, styles, pictures and fonts of the page itself
    // or written into it; no connection, frame, worker, form submission or base address.
    static const QByteArray contentSecurityPolicy;
    // `html` with the policy as its first element (after a leading doctype), where the template's
    // own scripts cannot take it back.
    static QByteArray withPolicy(const QByteArray& html);

    // Serves `html` (UTF-8), under the policy, at a new address until withdrawn; answers that
    // address.
    QUrl publish(const QByteArray& html);
    void withdraw(const QUrl& url);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QHash<QString, QByteArray> m_pages;
    quint64 m_nextPage = 1;
};
