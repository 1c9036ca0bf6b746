/*
 * Confines a web page to one address and refuses what a form has no use for. The constructor sets
 * the engine's attributes and connects the permission and file access requests to refusals.
 * loadOnly() then records the address that acceptNavigationRequest() compares with, and starts the
 * log and the console counts afresh.
 */
#include "presentation/web/hardened_form_page.h"

#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineSettings>

HardenedFormPage::HardenedFormPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
    QWebEngineSettings* pageSettings = settings();
    pageSettings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    pageSettings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    pageSettings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    pageSettings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    pageSettings->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
    pageSettings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    pageSettings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    // Nothing is looked up or connected to ahead of a request (which the profile would refuse).
    // Peer connections are held by the engine's switches (EngineIsolation), which win over the
    // page's setting for them.
    pageSettings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
        &HardenedFormPage::_denyPermission);
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
        [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
}

void HardenedFormPage::loadOnly(const QUrl& url)
{
    // Set before load(), whose own navigation is checked against it: in the other order the page
    // could refuse its own document.
    m_allowed = url;
    // A new document: its lines are logged afresh.
    m_log.reset();
    m_consoleLines.fill(0);
    load(url);
}

bool HardenedFormPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    // A frame inside the page is refused even when it asks for the allowed address.
    if (isMainFrame && url == m_allowed)
        return true;
    m_log.warning(QStringLiteral("Navigation refusée depuis un formulaire"),
        QStringLiteral("Navigation refusée depuis un formulaire : ")
            + url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo));
    return false;
}

void HardenedFormPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
    const QString& message, int lineNumber, const QString& sourceID)
{
    // The level picks the counter and is held within the array, so a level above 2 would share the
    // last counter instead of making at() throw.
    int& lines = m_consoleLines.at(qBound(0, int(level), int(m_consoleLines.size()) - 1));
    if (lines > BoundedLog::defaultPerKind)
        return;
    if (++lines > BoundedLog::defaultPerKind)
        QWebEnginePage::javaScriptConsoleMessage(
            level, QStringLiteral("Messages suivants de ce niveau omis"), 0, QString());
    else
        QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceID);
}

QWebEnginePage* HardenedFormPage::createWindow(WebWindowType)
{
    return nullptr;
}

void HardenedFormPage::_denyPermission(const QUrl& origin, Feature feature)
{
    setFeaturePermission(origin, feature, PermissionDeniedByUser);
}
