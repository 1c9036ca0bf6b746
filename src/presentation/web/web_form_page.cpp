#include "presentation/web/web_form_page.h"

#include "data/services/app_logger.h"
#include "presentation/web/form_bridge.h"
#include "presentation/web/form_bridge_script.h"
#include "presentation/web/form_page_scheme.h"
#include "presentation/web/hardened_form_page.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QWebChannel>
#include <QWebEngineView>

#include <memory>

WebFormPage::WebFormPage(QWebEngineProfile* profile, FormPageScheme* scheme, QObject* parent)
    : FormPage(parent)
    , m_scheme(scheme)
    , m_view(new QWebEngineView)
{
    // The view owns the page, the page its channel, the channel the bridge.
    m_page = new HardenedFormPage(profile, m_view);
    auto* channel = new QWebChannel(m_page);
    auto* bridge = new FormBridge(channel);
    channel->registerObject(QString::fromLatin1(FormBridgeScript::hostObjectName), bridge);
    m_page->setWebChannel(channel);
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    connect(bridge, &FormBridge::messagePosted, this, &FormPage::messagePosted);
    connect(m_page, &QWebEnginePage::loadFinished, this, &FormPage::loadFinished);
    connect(m_page, &QWebEnginePage::printRequested, this, &WebFormPage::_print);
}

WebFormPage::~WebFormPage()
{
    if (m_scheme && !m_published.isEmpty())
        m_scheme->withdraw(m_published);
    if (m_view && !m_view->parent())
        delete m_view;
}

QWidget* WebFormPage::widget()
{
    return m_view;
}

void WebFormPage::load(const QString& pageText)
{
    if (!m_scheme || !m_view)
        return;
    if (!m_published.isEmpty())
        m_scheme->withdraw(m_published);
    m_published = m_scheme->publish(pageText.toUtf8());
    m_page->loadOnly(m_published);
}

void WebFormPage::runScript(const QString& script)
{
    if (m_view)
        m_page->runJavaScript(script);
}

void WebFormPage::_print()
{
    if (m_view && dialogRunner())
        _printAfterDialog(m_view, dialogRunner()); // runs on by itself; it never throws
}

QCoro::Task<> WebFormPage::_printAfterDialog(QPointer<QWebEngineView> view, DialogRunner runDialog)
{
    try {
        // The printer lives while the dialog that shows it does, and until the page is printed.
        const auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        auto* dialog = new QPrintDialog(printer.get(), view);
        QObject::connect(dialog, &QObject::destroyed, [printer] {});
        const int result = co_await runDialog(dialog);
        if (result != QDialog::Accepted || !view)
            co_return;
        auto done = std::make_shared<QMetaObject::Connection>();
        *done = QObject::connect(view, &QWebEngineView::printFinished, view,
            [printer, done](bool) { QObject::disconnect(*done); });
        view->print(printer.get());
    } catch (const std::exception& error) {
        AppLogger::error(
            QStringLiteral("Impression du formulaire : ") + QString::fromUtf8(error.what()));
    }
}
