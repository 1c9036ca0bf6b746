#pragma once

#include <QUrl>
#include <QWebEnginePage>

// A web page for form templates, whose scripts come from the server: it loads only the address
// it is told to, opens no window and grants no permission. The profile decides the rest (see
// WebFormPages).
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

private:
    void _denyPermission(const QUrl& origin, Feature feature);

    QUrl m_allowed;
};
