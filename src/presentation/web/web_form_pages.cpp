#include "presentation/web/web_form_pages.h"

#include "presentation/web/engine_isolation.h"
#include "presentation/web/form_bridge_script.h"
#include "presentation/web/form_page_scheme.h"
#include "presentation/web/form_request_interceptor.h"
#include "presentation/web/spare_form_page.h"
#include "presentation/web/web_form_page.h"

#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

WebFormPages::WebFormPages(QObject* parent)
    : QObject(parent)
{ }

WebFormPages::~WebFormPages()
{
    // The pages go before their profile.
    delete m_spare;
    m_spare = nullptr;
    if (m_profile)
        m_profile->removeAllUrlSchemeHandlers();
}

FormPage* WebFormPages::create(QObject* parent)
{
    if (!m_profile)
        _startProfile();
    WebFormPage* page = m_spare->take(parent);
    const bool tookSpare = page != nullptr;
    if (!tookSpare)
        page = new WebFormPage(m_profile, m_scheme, parent);
    _follow(page);
    // The spare handed out, the next tab's is made once the program is idle again.
    if (tookSpare)
        prepareSpare();
    return page;
}

void WebFormPages::prepareSpare()
{
    // Never before a first page, nor once none is left: a session that shows no form starts none
    // of the engine, and a session that has ended gets none.
    if (m_keepsSpare && m_spare && m_openPages > 0)
        m_spare->prepareSoon();
}

void WebFormPages::dropSpare()
{
    if (m_spare)
        m_spare->drop();
}

void WebFormPages::_follow(WebFormPage* page)
{
    ++m_openPages;
    // A form has been shown in the session: the next tab's page is made once the program is idle.
    connect(page, &FormPage::loadFinished, this, [this](bool ok) {
        if (ok)
            prepareSpare();
    });
    connect(page, &QObject::destroyed, this, [this] {
        // The last page gone (the tabs of a session that has ended), one on its way goes.
        if (--m_openPages == 0 && m_spare && !m_spare->isReady())
            m_spare->drop();
    });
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
    m_spare = new SpareFormPage(m_profile, m_scheme, this);
}
