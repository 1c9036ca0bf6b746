#include "presentation/web/form_page_scheme.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

const QByteArray FormPageScheme::name = QByteArrayLiteral("aumira-form");

void FormPageScheme::registerScheme()
{
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // A secure origin of its own: no access to local files, nor to other pages of the scheme.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl FormPageScheme::publish(const QByteArray& html)
{
    const QString path = QStringLiteral("/page/%1").arg(m_nextPage++);
    m_pages.insert(path, html);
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
