#include "presentation/web/web_form_page.h"

#include "data/services/app_logger.h"
#include "presentation/web/form_bridge.h"
#include "presentation/web/form_bridge_script.h"
#include "presentation/web/form_page_scheme.h"
#include "presentation/web/hardened_form_page.h"
#include "presentation/web/print_gate.h"
#include "presentation/web/script_answers.h"
#include "presentation/web/tab_entry_keys.h"

#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QStackedWidget>
#include <QWebChannel>
#include <QWebEngineView>

#include <memory>

WebFormPage::WebFormPage(QWebEngineProfile* profile, FormPageScheme* scheme, QObject* parent)
    : FormPage(parent)
    , m_profile(profile)
    , m_scheme(scheme)
    , m_host(new QStackedWidget)
    , m_view(new QWebEngineView(m_host))
    , m_notice(new QLabel(m_host))
    , m_tabEntry(new TabEntryKeys(m_view))
    , m_printGate(new PrintGate(m_view))
{
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    m_host->addWidget(m_view);
    m_host->addWidget(m_notice);
    m_host->setFocusProxy(m_view);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &WebFormPage::_loadTimedOut);
    _makePage();
}

WebFormPage::~WebFormPage()
{
    if (m_scheme && !m_published.isEmpty())
        m_scheme->withdraw(m_published);
    if (m_host && !m_host->parent())
        delete m_host;
}

QWidget* WebFormPage::widget()
{
    return m_host;
}

void WebFormPage::load(const QString& pageText)
{
    if (!m_scheme || !m_host)
        return;
    // A page that has left a script unanswered may be running one that never ends: the new
    // document goes into a new page.
    const bool unanswered = m_answers->pending();
    if (unanswered)
        _makePage();
    const bool replacing = !m_published.isEmpty() && !unanswered;
    if (!m_published.isEmpty())
        m_scheme->withdraw(m_published);
    m_published = m_scheme->publish(pageText.toUtf8());
    m_notice->setText(QStringLiteral("Chargement du formulaire…"));
    m_host->setCurrentWidget(m_notice);
    m_log.reset();
    m_bridge->startDocument();
    m_deadline.start(loadDeadline());
    m_committed = false;
    m_page->loadOnly(m_published);
    // The document it replaces must answer meanwhile, or it holds the new one back (_noAnswer).
    if (replacing)
        m_answers->run(QStringLiteral("0"), answerDeadline());
}

void WebFormPage::runScript(const QString& script)
{
    if (m_host)
        m_answers->run(script, answerDeadline());
}

void WebFormPage::print()
{
    if (!m_host)
        return;
    // The host's button is the user's gesture; the page prints itself as its window.print()
    // does (a template may have its own).
    m_printGate->grant();
    m_page->runJavaScript(QStringLiteral("window.print();"));
}

void WebFormPage::_makePage()
{
    // The view owns the page, the page its channel, the channel the bridge.
    auto* page = new HardenedFormPage(m_profile, m_view);
    auto* channel = new QWebChannel(page);
    auto* bridge = new FormBridge(channel);
    channel->registerObject(QString::fromLatin1(FormBridgeScript::hostObjectName), bridge);
    page->setWebChannel(channel);
    m_view->setPage(page);
    delete m_page;
    m_page = page;
    m_bridge = bridge;
    m_answers = new ScriptAnswers(page);
    connect(m_answers, &ScriptAnswers::unanswered, this, &WebFormPage::_noAnswer);
    connect(bridge, &FormBridge::messagePosted, this, [this](const QString& json) {
        // A page that talks has its document in place, even before its load has ended.
        _revealIfShown(m_page->url());
        emit messagePosted(json);
    });
    // The page goes once the bridge's call is over, and only if it is still the one shown.
    const QPointer<HardenedFormPage> made(page);
    connect(
        bridge, &FormBridge::budgetSpent, this,
        [this, made] {
            if (made && made == m_page)
                _stop(StopReason::tooManyMessages,
                    QStringLiteral("plus de messages que son budget (%1 d'un coup, puis %2 par "
                                   "seconde)")
                        .arg(MessageBudget::burstMessages)
                        .arg(MessageBudget::messagesPerSecond));
        },
        Qt::QueuedConnection);
    connect(
        m_page, &QWebEnginePage::renderProcessTerminated, this,
        [this, made](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
            if (made && made == m_page)
                _rendererEnded(status, exitCode);
        },
        Qt::QueuedConnection);
    connect(m_page, &QWebEnginePage::urlChanged, this, &WebFormPage::_revealIfShown);
    connect(m_page, &QWebEnginePage::loadFinished, this, &WebFormPage::_loaded);
    connect(m_page, &QWebEnginePage::printRequested, this, &WebFormPage::_print);
}

void WebFormPage::_revealIfShown(const QUrl& url)
{
    if (m_host && !m_published.isEmpty() && url == m_published) {
        _committed();
        m_host->setCurrentWidget(m_view);
        m_tabEntry->watch();
        m_printGate->watch();
    }
}

void WebFormPage::_committed()
{
    if (m_committed)
        return;
    m_committed = true;
    // What was asked of the document it replaced is moot.
    m_answers->forget();
}

void WebFormPage::_loaded(bool ok)
{
    m_deadline.stop();
    _committed();
    if (m_host)
        m_host->setCurrentWidget(m_view);
    m_tabEntry->watch();
    m_printGate->watch();
    emit loadFinished(ok);
}

void WebFormPage::_loadTimedOut()
{
    if (!m_host)
        return;
    AppLogger::warning(QStringLiteral("Formulaire non affiché dans le délai de %1 ms : abandonné")
                           .arg(loadDeadline().count()));
    m_notice->setText(QStringLiteral("Ce formulaire n'a pas pu s'afficher."));
    m_host->setCurrentWidget(m_notice);
    if (!m_published.isEmpty() && m_scheme)
        m_scheme->withdraw(m_published);
    m_published.clear();
    _makePage();
    emit loadFinished(false);
}

void WebFormPage::_stop(StopReason reason, const QString& why)
{
    if (!m_host)
        return;
    AppLogger::warning(QStringLiteral("Formulaire arrêté : ") + why);
    const bool loading = m_deadline.isActive();
    m_deadline.stop();
    m_notice->setText(QStringLiteral("Ce formulaire a été arrêté."));
    m_host->setCurrentWidget(m_notice);
    if (!m_published.isEmpty() && m_scheme)
        m_scheme->withdraw(m_published);
    m_published.clear();
    _makePage();
    emit stopped(reason);
    if (loading)
        emit loadFinished(false);
}

void WebFormPage::_rendererEnded(
    QWebEnginePage::RenderProcessTerminationStatus status, int exitCode)
{
    _stop(StopReason::rendererEnded,
        QStringLiteral("fin de son processus de rendu (état %1, code %2)")
            .arg(int(status))
            .arg(exitCode));
}

void WebFormPage::_noAnswer()
{
    if (m_deadline.isActive() && !m_committed) {
        // The document being replaced runs a script that does not end, in the process the new
        // one needs: the new one goes into a new page.
        AppLogger::warning(QStringLiteral("Formulaire précédent sans réponse depuis %1 ms : le "
                                          "suivant est chargé dans une nouvelle page")
                               .arg(answerDeadline().count()));
        _makePage();
        m_page->loadOnly(m_published);
        return;
    }
    AppLogger::warning(
        QStringLiteral("Formulaire sans réponse depuis %1 ms").arg(answerDeadline().count()));
    emit unresponsive();
}

void WebFormPage::_print()
{
    if (!m_host || !dialogRunner())
        return;
    switch (m_printGate->admit()) {
    case PrintGate::Answer::admitted:
        _printAfterDialog(m_view, dialogRunner(), m_printGate); // runs on by itself; never throws
        return;
    case PrintGate::Answer::noGesture:
        m_log.warning(QStringLiteral("Impression refusée"),
            QStringLiteral(
                "Impression refusée : demandée par la page sans geste de l'utilisateur"));
        return;
    case PrintGate::Answer::dialogOpen:
        m_log.warning(QStringLiteral("Impression refusée"),
            QStringLiteral("Impression refusée : une impression du formulaire est déjà en cours"));
        return;
    }
}

QCoro::Task<> WebFormPage::_printAfterDialog(
    QPointer<QWebEngineView> view, DialogRunner runDialog, QPointer<PrintGate> gate)
{
    // The gate opens again once the dialog is answered no, or the page printed.
    bool printing = false;
    try {
        // The printer lives while the dialog that shows it does, and until the page is printed.
        const auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        auto* dialog = new QPrintDialog(printer.get(), view);
        QObject::connect(dialog, &QObject::destroyed, [printer] {});
        const int result = co_await runDialog(dialog);
        if (result == QDialog::Accepted && view) {
            auto done = std::make_shared<QMetaObject::Connection>();
            *done = QObject::connect(
                view, &QWebEngineView::printFinished, view, [printer, done, gate](bool) {
                    QObject::disconnect(*done);
                    if (gate)
                        gate->finished();
                });
            view->print(printer.get());
            printing = true;
        }
    } catch (const std::exception& error) {
        AppLogger::error(
            QStringLiteral("Impression du formulaire : ") + QString::fromUtf8(error.what()));
    }
    if (!printing && gate)
        gate->finished();
}
