#include "presentation/web/web_form_pages.h"

#include "presentation/web/engine_isolation.h"
#include "presentation/web/form_bridge_script.h"
#include "presentation/web/form_page_scheme.h"
#include "presentation/web/form_request_interceptor.h"
#include "presentation/web/web_form_page.h"

#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

WebFormPages::WebFormPages(QObject* parent)
    : QObject(parent)
{ }

WebFormPages::~WebFormPages()
{
    if (m_profile)
        m_profile->removeAllUrlSchemeHandlers();
}

FormPage* WebFormPages::create(QObject* parent)
{
    if (!m_profile)
        _startProfile();
    return new WebFormPage(m_profile, m_scheme, parent);
}

void WebFormPages::_startProfile()
{
    {
        // The engine starts with the first profile, and reads its switches then.
        const EngineIsolation isolation;
        // No storage name: nothing of the pages is kept on disk.
        m_profile = new QWebEngineProfile(this);
    }
    m_scheme = new FormPageScheme(this);
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->installUrlSchemeHandler(FormPageScheme::name, m_scheme);
    // The templates' scripts reach nothing outside their page.
    m_profile->setUrlRequestInterceptor(
        new FormRequestInterceptor(FormPageScheme::name, m_profile));
    QWebEngineScript bridge;
    bridge.setName(QStringLiteral("form-bridge"));
    bridge.setInjectionPoint(QWebEngineScript::DocumentCreation);
    bridge.setWorldId(QWebEngineScript::MainWorld);
    bridge.setRunsOnSubFrames(false);
    bridge.setSourceCode(FormBridgeScript::source());
    m_profile->scripts()->insert(bridge);
}
