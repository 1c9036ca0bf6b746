#include "app/my_app.h"

#include "app/qt_translations.h"
#include "app/session_activity_filter.h"
#include "app/window_size_controller.h"
#include "config/themes/visual_theme.h"
#include "data/platform/form_page.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/session_lock.h"
#include "data/providers/session_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/spinner_notifier.h"
#include "data/providers/theme_notifier.h"
#include "presentation/kit/busy_indicator.h"
#include "presentation/kit/focus_mark.h"
#include "presentation/kit/keyboard_rules.h"
#include "presentation/pages/home_page.h"
#include "presentation/pages/login_page.h"
#include "presentation/pages/session_lock_page.h"
#include "presentation/widgets/full_screen_spinner.h"
#include "presentation/widgets/message_area.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <utility>

MyApp::MyApp(AppContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_stack(new QStackedLayout(this))
    , m_sizeController(new WindowSizeController(container, this))
    , m_messages(new MessageArea(this))
    , m_qtTranslations(new QtTranslations(this))
{
    m_stack->addWidget(m_sizeController);
    qApp->installEventFilter(new SessionActivityFilter(container->sessionProvider(), this));
    KeyboardRules::install(*qApp);
    FocusMark::install(*qApp);

    SettingsNotifier2* settings = container->appSettingsProvider();
    connect(settings, &NotifierBase::changed, this, &MyApp::build);
    connect(container->authTokenProvider(), &NotifierBase::changed, this, &MyApp::build);
    SessionLock* lock = container->sessionLock();
    connect(lock, &NotifierBase::changed, this, &MyApp::_applyLock);
    connect(lock, &SessionLock::workDiscarded, this, &MyApp::_discardLockedWork);
    connect(container->appThemeProvider(), &NotifierBase::changed, this, &MyApp::applyTheme);
    connect(container->currentLocaleProvider(), &NotifierBase::changed, this, &MyApp::applyLocale);
    applyTheme();
    applyLocale();
    build(); // the settings' first load started with their holder; its end comes as changed()
}

QStringList MyApp::supportedLanguages()
{
    return { QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("fr") };
}

SessionLockPage* MyApp::lockPage() const
{
    return m_lockPage;
}

QWidget* MyApp::currentPage() const
{
    return m_stack->currentWidget() == m_sizeController ? m_sizeController->child()
                                                        : m_stack->currentWidget();
}

void MyApp::build()
{
    setAppContainerRef(m_container);
    const auto& settings = m_container->appSettingsProvider()->state();
    if (settings.isLoading())
        showPage(Page::waiting);
    else if (settings.hasError())
        showPage(Page::error, settings.error());
    else
        showPage(m_container->authTokenProvider()->state() || m_container->sessionLock()->isLocked()
                ? Page::home
                : Page::login);
    if (settings.hasValue())
        _tellResetSettings(settings.value().appSettings);
}

void MyApp::_tellResetSettings(const AppSettings& settings)
{
    // Once a run: the settings read at start-up are the ones the file held.
    if (m_resetSettingsTold || settings.resetKeys.isEmpty())
        return;
    m_resetSettingsTold = true;
    m_messages->showToast(
        ToasterColor::orange, SettingsNotifier2::settingsResetNotice(), std::chrono::seconds(8));
}

void MyApp::applyTheme()
{
    const VisualTheme& theme = visualThemeFor(m_container->appThemeProvider()->state());
    theme.apply(*qApp);
    m_messages->setTheme(theme);
}

void MyApp::applyLocale()
{
    LocaleNotifier* locale = m_container->currentLocaleProvider();
    QLocale::setDefault(locale->state());
    m_qtTranslations->use(locale->languageCode());
}

// Signing out ends the session's dialogs, editors and menus first: none stays over the login
// view, where its buttons would still act. Each goes as if cancelled, without asking.
void MyApp::closeSessionWindows()
{
    // Closing one window resumes whoever awaited it, which may close or open others: each pass
    // works on guarded pointers and the next pass takes what is still open.
    for (int pass = 0; pass < 8; ++pass) {
        QList<QPointer<QWidget>> open;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && (qobject_cast<QDialog*>(top) || qobject_cast<QMenu*>(top)))
                open.append(top);
        }
        if (open.isEmpty())
            return;
        for (const QPointer<QWidget>& top : open) {
            if (!top || !top->isVisible())
                continue;
            if (auto* dialog = qobject_cast<QDialog*>(top.data()))
                dialog->done(QDialog::Rejected);
            else
                top->close();
        }
    }
}

// Replaces the view in front only when the kind of page changes, so that a view keeps what the
// user typed while settings are saved or the theme changes.
void MyApp::showPage(Page page, const QString& error)
{
    if (m_built && page == m_page && page != Page::error
        && !(page == Page::home && m_homeDiscarded))
        return;
    if (page == Page::home)
        m_homeDiscarded = false;
    if (m_built && m_page == Page::home) {
        closeSessionWindows();
        // The form page kept ready for the session's next form goes with the session.
        if (FormPageFactory* pages = FormPageFactory::instance())
            pages->dropSpare();
    }
    m_built = true;
    m_page = page;
    if (m_simplePage) {
        m_stack->removeWidget(m_simplePage);
        m_simplePage->deleteLater();
        m_simplePage = nullptr;
    }
    if (page == Page::waiting || page == Page::error) {
        m_simplePage = new QWidget(this);
        auto* layout = new QVBoxLayout(m_simplePage);
        if (page == Page::waiting)
            layout->addWidget(new BusyIndicator(m_simplePage, palette().color(QPalette::Highlight)),
                0, Qt::AlignCenter);
        else
            layout->addWidget(
                new QLabel(QStringLiteral("Erreur : ") + error, m_simplePage), 0, Qt::AlignCenter);
        m_stack->addWidget(m_simplePage);
        m_stack->setCurrentWidget(m_simplePage);
        m_messages->raise();
        return;
    }
    const bool home = page == Page::home;
    // Each widget is made in its final place, so that it takes its style once.
    auto* frame = new FullScreenSpinner(m_container->spinnerNotifierProvider(), m_sizeController);
    frame->setView(home ? static_cast<QWidget*>(new HomePage(m_container, frame))
                        : static_cast<QWidget*>(new LoginPage(m_container, frame)));
    m_sizeController->setChild(frame);
    m_sizeController->setHome(home);
    m_stack->setCurrentWidget(m_sizeController);
    m_messages->raise();
}

// ---- Lock ----

void MyApp::_applyLock()
{
    const bool locked = m_container->sessionLock()->isLocked();
    m_messages->setSessionLocked(locked);
    if (locked && !m_lockFrame) {
        _hideSessionWindows();
        // The panel waits on its own busy state: a wait of the locked work stays behind it.
        auto* spinner = new SpinnerNotifier(this);
        auto* frame = new FullScreenSpinner(spinner, this);
        spinner->setParent(frame);
        m_lockPage = new SessionLockPage(m_container, spinner, frame);
        frame->setView(m_lockPage);
        m_lockFrame = frame;
        m_stack->addWidget(frame);
        m_stack->setCurrentWidget(frame);
        m_messages->raise();
        return;
    }
    if (locked || !m_lockFrame)
        return;
    m_stack->setCurrentWidget(m_sizeController);
    m_stack->removeWidget(m_lockFrame);
    m_lockFrame->hide();
    m_lockFrame->deleteLater();
    build();
    _showHiddenWindows();
}

// The session's dialogs and editors wait hidden, as they are: a hidden window-modal dialog blocks
// nothing, so the panel can be used, and nothing of them shows. Menus close.
void MyApp::_hideSessionWindows()
{
    QWidget* main = window();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == main || !top->isVisible())
            continue;
        if (qobject_cast<QMenu*>(top) || top->windowType() == Qt::Popup) {
            top->close();
            continue;
        }
        if (!top->isWindow() || top->windowType() == Qt::ToolTip)
            continue;
        m_hiddenWindows.append(top);
        top->hide();
    }
}

void MyApp::_showHiddenWindows()
{
    const QList<QPointer<QWidget>> hidden = std::exchange(m_hiddenWindows, {});
    for (const QPointer<QWidget>& top : hidden) {
        if (top)
            top->show();
    }
    if (!hidden.isEmpty() && hidden.last()) {
        hidden.last()->raise();
        hidden.last()->activateWindow();
    }
}

// Another user, a sign-out or quitting: the locked work goes, each dialog as if cancelled, and
// the main view with it; nothing of it stays for whoever comes next.
void MyApp::_discardLockedWork()
{
    const QList<QPointer<QWidget>> hidden = std::exchange(m_hiddenWindows, {});
    for (const QPointer<QWidget>& top : hidden) {
        if (!top)
            continue;
        if (auto* dialog = qobject_cast<QDialog*>(top.data()))
            dialog->done(QDialog::Rejected);
        else
            top->close();
    }
    // Behind the lock the main view goes at once; an open window's sign-out replaces it with the
    // login view itself.
    if (m_container->sessionLock()->isLocked() && m_page == Page::home
        && m_sizeController->child()) {
        delete m_sizeController->child();
        m_homeDiscarded = true;
    }
    m_messages->hideActionToast();
    // Nobody waits any more for what the given-up work had under way.
    m_container->spinnerNotifierProvider()->dismiss();
}
