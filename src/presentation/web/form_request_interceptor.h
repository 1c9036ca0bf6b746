#pragma once

#include <QByteArray>
#include <QWebEngineUrlRequestInterceptor>

// Seals the form pages, whose scripts come from the templates that colleagues write: a request
// leaves a page only for the program's own scheme or for `data:` and `blob:` addresses. Every
// other request (images, scripts, style sheets, fetch, beacons, web sockets, frames) is blocked
// before it is sent.
class FormRequestInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    static constexpr int maxLoggedBlocks = 50;

    FormRequestInterceptor(QByteArray pageScheme, QObject* parent = nullptr);

    // Whether a request for `url` may be sent.
    bool allows(const QUrl& url) const;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    QByteArray m_pageScheme;
    int m_blocked = 0;
};
