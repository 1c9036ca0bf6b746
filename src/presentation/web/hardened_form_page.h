#pragma once

#include "data/services/bounded_log.h"

#include <QUrl>
#include <QWebEnginePage>

#include <array>

// A web page for form templates, whose scripts come from the server: it loads only the address
// it is told to, opens no window and grants no permission. The profile decides the rest (see
// WebFormPages). What it logs of the page (refused navigations) and what it prints of the page's
// console are bounded: a few lines of each kind per page.
class HardenedFormPage : public QWebEnginePage
{
    Q_OBJECT
public:
    HardenedFormPage(QWebEngineProfile* profile, QObject* parent);

    // The one address that the page may show; every other navigation is refused.
    void loadOnly(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    // The first few console messages of each level go where the engine sends them (the console),
    // then one line saying the rest are left out.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
        int lineNumber, const QString& sourceID) override;

private:
    void _denyPermission(const QUrl& origin, Feature feature);

    QUrl m_allowed;
    BoundedLog m_log;
    std::array<int, 3> m_consoleLines {};
};
