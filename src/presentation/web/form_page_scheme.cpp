#include "presentation/web/form_page_scheme.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

const QByteArray FormPageScheme::name = QByteArrayLiteral("aumira-form");

const QByteArray FormPageScheme::contentSecurityPolicy = QByteArrayLiteral(
    "default-src 'none'; script-src 'self' 'unsafe-inline' 'unsafe-eval'; "
    "style-src 'self' 'unsafe-inline' data:; img-src 'self' data: blob:; font-src 'self' data:; "
    "media-src 'self' data: blob:; connect-src 'none'; frame-src 'none'; worker-src 'none'; "
    "object-src 'none'; form-action 'none'; base-uri 'none'");

QByteArray FormPageScheme::withPolicy(const QByteArray& html)
{
    const QByteArray meta
        = QByteArrayLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"")
        + contentSecurityPolicy + QByteArrayLiteral("\">");
    // A policy placed before the doctype would switch the page to quirks mode.
    const QByteArray start = html.left(256).trimmed().toLower();
    qsizetype insertAt = 0;
    if (start.startsWith("<!doctype")) {
        const qsizetype end = html.indexOf('>');
        if (end >= 0)
            insertAt = end + 1;
    }
    QByteArray sealed = html;
    sealed.insert(insertAt, meta);
    return sealed;
}

bool FormPageScheme::registerScheme()
{
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // A secure origin of its own: no access to local files, nor to other pages of the scheme.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
    // Too late (the engine has started), the engine only warns on the console and keeps no scheme.
    return QWebEngineUrlScheme::schemeByName(name).name() == name;
}

QUrl FormPageScheme::publish(const QByteArray& html)
{
    const QString path = QStringLiteral("/page/%1").arg(m_nextPage++);
    m_pages.insert(path, withPolicy(html));
    QUrl url;
    url.setScheme(QString::fromLatin1(name));
    url.setHost(QStringLiteral("form"));
    url.setPath(path);
    return url;
}

void FormPageScheme::withdraw(const QUrl& url)
{
    m_pages.remove(url.path());
}

void FormPageScheme::requestStarted(QWebEngineUrlRequestJob* job)
{
    const auto page = m_pages.constFind(job->requestUrl().path());
    if (job->requestMethod() != "GET" || page == m_pages.constEnd()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* body = new QBuffer(job);
    body->setData(*page);
    job->reply(QByteArrayLiteral("text/html; charset=utf-8"), body);
}
