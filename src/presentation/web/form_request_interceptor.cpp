/*
 * Judges each request by the scheme of its address alone, letting the listed schemes through
 * untouched and blocking the others.
 */
#include "presentation/web/form_request_interceptor.h"

#include "data/services/app_logger.h"

#include <QUrl>
#include <QWebEngineUrlRequestInfo>

FormRequestInterceptor::FormRequestInterceptor(QByteArray pageScheme, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent)
    , m_pageScheme(std::move(pageScheme))
{ }

bool FormRequestInterceptor::allows(const QUrl& url) const
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String(m_pageScheme) || scheme == QLatin1String("data")
        || scheme == QLatin1String("blob");
}

void FormRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (allows(info.requestUrl()))
        return;
    // The block comes before the count is tested, so the 51st refused request is still blocked
    // though it writes no line.
    info.block(true);
    // A page may ask again and again: the log keeps the first few.
    if (++m_blocked > maxLoggedBlocks)
        return;
    // The query, user info and fragment are left out, as they may carry what was entered in the
    // form.
    AppLogger::warning(QStringLiteral("Requête bloquée depuis un formulaire : ")
        + info.requestUrl().toDisplayString(
            QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment));
}
