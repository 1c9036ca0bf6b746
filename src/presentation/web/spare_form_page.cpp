/*
 * Keeps one blank form page loaded ahead of need. prepareSoon() starts a delay that ends in
 * _make(), and _loaded() marks the page ready. take() hands it over and leaves the place empty, so
 * the next spare needs another prepareSoon().
 */
#include "presentation/web/spare_form_page.h"

#include "data/services/app_logger.h"
#include "presentation/web/form_page_scheme.h"
#include "presentation/web/web_form_page.h"

namespace {
// What the spare shows until taken: the document shell of every form, with nothing in it.
const QString spareDocument
    = QStringLiteral("<!DOCTYPE html><html><head></head><body></body></html>");
} // namespace

SpareFormPage::SpareFormPage(QWebEngineProfile* profile, FormPageScheme* scheme, QObject* parent)
    : QObject(parent)
    , m_profile(profile)
    , m_scheme(scheme)
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(prepareDelayMs);
    connect(&m_delay, &QTimer::timeout, this, &SpareFormPage::_make);
}

SpareFormPage::~SpareFormPage()
{
    drop();
}

void SpareFormPage::prepareSoon()
{
    if (!m_page && !m_delay.isActive())
        m_delay.start();
}

WebFormPage* SpareFormPage::take(QObject* parent)
{
    // A page still loading is not given out: the caller gets null and the page stays here as the
    // spare.
    if (!isReady())
        return nullptr;
    WebFormPage* page = m_page;
    // Otherwise the new owner's next load would reach _loaded(), which would announce a spare that
    // is no longer here.
    disconnect(page, nullptr, this, nullptr);
    page->setParent(parent);
    m_page = nullptr;
    m_ready = false;
    return page;
}

void SpareFormPage::drop()
{
    m_delay.stop();
    m_ready = false;
    delete m_page.data();
}

bool SpareFormPage::isReady() const
{
    return m_page && m_ready;
}

void SpareFormPage::_make()
{
    if (m_page || !m_scheme)
        return;
    m_page = new WebFormPage(m_profile, m_scheme, this);
    connect(m_page, &FormPage::loadFinished, this, &SpareFormPage::_loaded);
    m_page->load(spareDocument);
}

void SpareFormPage::_loaded(bool ok)
{
    if (ok) {
        m_ready = true;
        emit ready();
        return;
    }
    // The next forms list shown asks again.
    AppLogger::warning(QStringLiteral("Page de réserve des formulaires non chargée"));
    // The page is still emitting the signal that led here, so it must not be deleted at once.
    m_page->deleteLater();
    m_page = nullptr;
}
