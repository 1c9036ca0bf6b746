/*
 * Drives the main window's view from two notifiers: the reference data choose between loader,
 * failure panel and main layout, and the session state opens or closes the inactivity dialog. The
 * outer stack switches between the loader and a frame; the frame keeps the app bar above a body,
 * which itself switches between the failure panel and the main layout. These parts are built when
 * first needed. Signing out and closing are coroutines that may outlast the page, so they copy
 * what they need into locals before the first wait. Both deal with unsaved work through
 * SessionWayOut, and they save settings before the session or the window ends.
 */
#include "presentation/pages/home_page.h"

#include "data/models/decimal_text.h"
#include "data/models/ordered_text_map.h"
#include "data/platform/window_manager.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/right_sidebar_collapsed.h"
#include "data/providers/right_sidebar_resizer.h"
#include "data/providers/selected_professional_id_notifier.h"
#include "data/providers/session_lock.h"
#include "data/providers/session_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/sidebar_providers.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/tab_notifier.h"
#include "data/providers/theme_notifier.h"
#include "data/providers/unsaved_work.h"
#include "data/providers/version_providers.h"
#include "data/providers/view_mode.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "data/services/run_for.h"
#include "data/services/wait_at_most.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/kit/tab_reading_order.h"
#include "presentation/widgets/home_app_bar.h"
#include "presentation/widgets/home_drawer.h"
#include "presentation/widgets/left_sidebar_content.h"
#include "presentation/widgets/left_sidebar_wrapper.h"
#include "presentation/widgets/main_content_area.h"
#include "presentation/widgets/reference_data_failure_panel.h"
#include "presentation/widgets/resizable_right_sidebar.h"
#include "presentation/widgets/right_sidebar_wrapper.h"
#include "presentation/widgets/screen_placeholder.h"
#include "presentation/widgets/session_timer_dialog.h"
#include "presentation/widgets/shared/dialog_helper.h"
#include "presentation/widgets/shared/loaders.h"
#include "presentation/widgets/shared/plain_text.h"
#include "presentation/widgets/shared/session_way_out.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

namespace {
const QColor quitRed(0xF4, 0x43, 0x36);

// Shared by logout() and handleAppClosing(), so that both write the window size in the same form.
QString pixelSizeText(int pixels)
{
    return decimalText(pixels);
}
} // namespace

HomePage::HomePage(AppContainer* container, QWidget* parent, TabViewFactory tabViews)
    : QWidget(parent)
    , m_container(container)
    , m_tabViews(std::move(tabViews))
    , m_stack(new QStackedLayout(this))
    , m_sessionTick(SessionTimerDialog::oneSecond)
{
    ReferenceDataNotifier* referenceData = container->records()->referenceDataNotifierProvider();
    connect(referenceData, &NotifierBase::changed, this, &HomePage::_referenceDataChanged);
    connect(container->sessionProvider(), &NotifierBase::changed, this, &HomePage::_sessionChanged);
    // Without a window manager the page still works, but no close request reaches onWindowClose().
    if (WindowManager* window = WindowManager::instance())
        connect(window, &WindowManager::closeRequested, this, &HomePage::onWindowClose);
    // The data may have arrived before the page was made, in which case no signal is due; this
    // call shows the present state at once.
    _referenceDataChanged();
}

QString HomePage::errorText() const
{
    // The panel also exists while a retry runs, when the content is "loading", so its presence
    // alone does not mean a failure is shown.
    return m_content == Content::failed && m_failurePanel
        ? m_failurePanel->texts().join(QLatin1Char('\n'))
        : QString();
}

HomeDrawer* HomePage::drawer() const
{
    // A drawer that has been closed may still exist; it counts as none.
    return m_drawer && m_drawer->isOpen() ? m_drawer.data() : nullptr;
}

// ---- Reference data ----

void HomePage::_referenceDataChanged()
{
    const ReferenceDataState& state
        = m_container->records()->referenceDataNotifierProvider()->state();
    // Tested before the failure, so that a state holding both a bundle and an error keeps the main
    // layout on screen.
    if (state.bundle) {
        // Built once. Later changes of the data come back here and reuse it, which keeps the open
        // tabs' views and the sidebars.
        if (!m_main)
            _buildMainLayout();
        // The panel of an earlier failure goes; a later failed fetch keeps the bundle.
        if (m_failurePanel)
            m_failurePanel->deleteLater();
        // deleteLater() leaves the object alive until the event loop runs, so the QPointer would
        // not be null yet. Clearing it by hand keeps a failure that comes before then from reusing
        // a panel about to be deleted.
        m_failurePanel = nullptr;
        m_body->setCurrentWidget(m_main);
        m_content = Content::ready;
        m_stack->setCurrentWidget(m_frame);
        return;
    }
    if (state.hasFailed()) {
        _showFailure(state);
        return;
    }
    // Set before the panel is looked at, so a retry counts as loading even though the failure
    // panel stays visible.
    m_content = Content::loading;
    if (m_failurePanel) {
        // A new attempt after a failure: the app bar and the panel stay.
        m_failurePanel->showRetrying();
        return;
    }
    // Made only when the data are not there at once; a page that starts with a bundle never
    // creates it.
    if (!m_loader) {
        m_loader
            = Loaders::buildCircularLoader(QStringLiteral("Chargement des données initiales..."));
        m_stack->addWidget(m_loader);
    }
    m_stack->setCurrentWidget(m_loader);
}

// Needs a state whose error is set, since it is read without a check; _referenceDataChanged()
// calls it after hasFailed(). A repeated failure reuses the panel and only gives it the new
// failure to show.
void HomePage::_showFailure(const ReferenceDataState& state)
{
    // The cause is for the log; the panel says what happened in plain words.
    AppLogger::error(QStringLiteral("Données de référence indisponibles : ") + *state.error);
    _buildFrame();
    // The connections are made together with the panel. Made on each failure instead, they would
    // pile up, and one click after two failures would invalidate the data twice.
    if (!m_failurePanel) {
        m_failurePanel = new ReferenceDataFailurePanel(m_body);
        m_body->addWidget(m_failurePanel);
        ReferenceDataNotifier* referenceData
            = m_container->records()->referenceDataNotifierProvider();
        connect(m_failurePanel, &ReferenceDataFailurePanel::retryRequested, referenceData,
            &ReferenceDataNotifier::invalidate);
        AppContainer* container = m_container;
        // Goes straight to the notifier, not through logout(): no settings are saved and no
        // question about unsaved work is asked from here.
        connect(m_failurePanel, &ReferenceDataFailurePanel::signInRequested, this,
            [container] { container->authNotifierProvider()->logoff(); });
    }
    m_failurePanel->showFailure(state.failure);
    m_body->setCurrentWidget(m_failurePanel);
    m_content = Content::failed;
    m_stack->setCurrentWidget(m_frame);
}

void HomePage::_buildFrame()
{
    // Both _showFailure() and _buildMainLayout() call this. After a failed load the frame already
    // exists, and the main layout then joins it under the same app bar.
    if (m_frame)
        return;
    m_frame = new QWidget(this);
    auto* column = new QVBoxLayout(m_frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new HomeAppBar(m_container, m_frame);
    column->addWidget(m_appBar);
    m_body = new QStackedWidget(m_frame);
    // The stretch gives the body the height that the app bar leaves.
    column->addWidget(m_body, 1);
    m_stack->addWidget(m_frame);
    connect(m_appBar, &HomeAppBar::drawerRequested, this, &HomePage::openDrawer);
}

void HomePage::_buildMainLayout()
{
    // Must come first: the code below uses m_body as a parent and connects to m_appBar.
    _buildFrame();
    m_main = new QWidget(m_body);
    auto* row = new QHBoxLayout(m_main);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_leftSidebar
        = new LeftSidebarWrapper(m_container, new LeftSidebarContent(m_container), m_main);
    // The factory is copied into the function, so that building a view does not depend on this
    // page's member.
    m_contentArea = new MainContentArea(
        m_container,
        [views = m_tabViews](AppContainer* container, const AppTab& tab, QWidget* parent) {
            return views.build(container, tab, parent);
        },
        m_main);
    auto* searchPanel = new ResizableRightSidebar(m_container);
    m_rightSidebar = new RightSidebarWrapper(m_container, searchPanel, m_main);
    // Opening the sidebar from the keyboard also moves the focus into the search panel, so the
    // user can go on without the mouse.
    connect(m_appBar, &HomeAppBar::sidebarOpenedByKeys, searchPanel,
        &ResizableRightSidebar::focusFirstControl);
    row->addWidget(m_leftSidebar);
    // The content area alone has a stretch, so it takes the width that the sidebars leave.
    row->addWidget(m_contentArea, 1);
    row->addWidget(m_rightSidebar);
    m_body->addWidget(m_main);
    // The open tab's screen comes right after the app bar, its view made when the tab opens
    // included; the sidebars that stand beside it come after it.
    auto* readingOrder
        = new TabReadingOrder(m_frame, { m_appBar, m_contentArea, m_leftSidebar, m_rightSidebar });
    readingOrder->apply();
}

void HomePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    SidebarProviders* sidebars = m_container->sidebars();
    // What the right sidebar may take at most. In a page 1400 wide with a left sidebar of 250, the
    // room is 1400 - 250 - 480 = 670. It falls below zero in a narrow page: 600 wide gives -130,
    // and that value is passed on as it is.
    const double room
        = width() - sidebars->leftSidebarWidthProvider()->state() - minimumContentWidth;
    sidebars->rightSidebarResizerProvider()->setRoom(room);
}

// ---- Drawer ----

void HomePage::openDrawer()
{
    if (HomeDrawer* drawer = _buildDrawer())
        drawer->open();
}

// Makes a new drawer at each opening, so that its entries follow the rights the user has at that
// moment.
HomeDrawer* HomePage::_buildDrawer()
{
    // Deleted at once, so that two drawers never exist side by side. The QPointer is null after
    // it, and deleting null at the first opening does nothing.
    delete m_drawer;
    SignedInSession* session = m_container->signedInSession();
    m_drawer = new HomeDrawer(HomeDrawer::entriesFor([session](const QString& right) {
        return session->connectedUserHasPermission(right);
    }),
        this);
    connect(m_drawer, &HomeDrawer::tabChosen, this,
        [this](const AppTab& tab) { m_container->tabProvider()->addTab(tab); });
    connect(m_drawer, &HomeDrawer::aboutChosen, this, &HomePage::_showAbout);
    // logout() is a coroutine, which a slot cannot wait for; it runs detached, with a label naming
    // the task.
    connect(m_drawer, &HomeDrawer::logoutChosen, this,
        [this] { runDetached(logout(), QStringLiteral("Déconnexion")); });
    // Uses close(), not destroy(): destroy() is kept for onWindowClose(), after the user has
    // agreed.
    connect(m_drawer, &HomeDrawer::quitChosen, this, [] {
        if (WindowManager* window = WindowManager::instance())
            window->close();
    });
    return m_drawer;
}

void HomePage::_showAbout()
{
    // The installed version; "..." until it has been read.
    const AsyncValue<QString>& installed = m_container->versions()->localVersionProvider()->state();
    const QString version = installed.hasValue() ? installed.value() : QStringLiteral("...");
    auto* box = new QMessageBox(this);
    // The box is made anew for each request and frees itself when closed, so its version and year
    // are read afresh.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("aboutBox"));
    box->setWindowTitle(QStringLiteral("À propos de Aumira One"));
    box->setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    // Plain text keeps the line breaks and shows the version literally; by default Qt would guess
    // whether the text is rich.
    box->setTextFormat(Qt::PlainText);
    box->setText(QStringLiteral("Aumira One\nVersion ") + version + QStringLiteral("\n© ")
        + QString::number(QDate::currentDate().year()) + QStringLiteral(" Aumira"));
    box->setInformativeText(
        QStringLiteral("Solution de gestion intégrée conçue pour optimiser vos opérations "
                       "quotidiennes.\n\nConçu et développé par Aumira.\nSupport technique : "
                       "support@aumira.example"));
    box->setStandardButtons(QMessageBox::Close);
    openDialog(box);
}

// ---- Logout ----

QCoro::Task<> HomePage::logout()
{
    // The page may be deleted while the coroutine waits. Past the first wait, the code uses this
    // copy and the global window manager, and no member of the page.
    AppContainer* container = m_container;
    // What the session leaves unsaved is listed first: "Annuler" keeps it all.
    const bool givenUp = co_await SessionWayOut::giveUpWork(
        this, container, QStringLiteral("Déconnexion"), QStringLiteral("Continuer"));
    // A refusal ends here, before anything is saved or signed out.
    if (!givenUp)
        co_return;
    OrderedTextMap changes;
    // Without a window the two size keys are left out, so no made-up size is saved; the other
    // settings still are.
    if (WindowManager* window = WindowManager::instance()) {
        const QSize size = window->size();
        changes.insert(QStringLiteral("mainPrefWidth"), pixelSizeText(size.width()));
        changes.insert(QStringLiteral("mainPrefHeight"), pixelSizeText(size.height()));
    }
    changes.insert(
        QStringLiteral("localeCode"), container->currentLocaleProvider()->languageCode());
    changes.insert(QStringLiteral("theme"), appThemeName(container->appThemeProvider()->state()));
    changes.insert(QStringLiteral("professionalId"),
        QString::number(container->agenda()->selectedProfessionalIdProvider()->state()));
    // The provider says "collapsed" while the setting says "open", hence the reversed values: a
    // collapsed sidebar is saved as "false".
    changes.insert(QStringLiteral("searchViewOpen"),
        container->sidebars()->rightSidebarCollapsedProvider()->state() ? QStringLiteral("false")
                                                                        : QStringLiteral("true"));
    changes.insert(QStringLiteral("agenda.mode"), container->agenda()->viewModeProvider()->state());
    co_await container->appSettingsProvider()->saveSettingsLocalServer(changes);
    // The container outlives the page: the sign-out happens even when the page went meanwhile.
    container->authNotifierProvider()->signOut();
}

// ---- Session ----

void HomePage::_sessionChanged()
{
    const SessionState state = m_container->sessionProvider()->state();
    // The signal may come again during the same warning; the second test keeps one dialog from
    // being stacked on another. The QPointer empties itself when the dialog is deleted, so a later
    // warning can open a new one.
    if (state == SessionState::SessionWarning && !m_sessionDialog)
        _openSessionDialog();
    // A refused token locks the window (AuthNotifier::lock): nothing is left to extend or count.
    if (state == SessionState::SessionRefused && m_sessionDialog)
        m_sessionDialog->accept();
}

void HomePage::_openSessionDialog()
{
    // The dialog's constructor needs both callbacks, and the callbacks need the dialog. They share
    // this holder, which is empty when they are made and filled below. The QPointer inside turns
    // null when the dialog is deleted, so an answer to a token refresh that comes late finds null
    // instead of a dangling pointer.
    auto dialog = std::make_shared<QPointer<SessionTimerDialog>>();
    AppContainer* container = m_container;
    const auto extend = [this, dialog, container] {
        runFor(
            this, container->authNotifierProvider()->refreshToken(),
            [dialog, container](bool renewed) {
                // After a failed renewal the dialog stays open and the timer is not reset, so the
                // user can try again in the time left.
                if (!renewed)
                    return;
                container->sessionProvider()->resetTimer();
                if (*dialog)
                    (*dialog)->accept();
            },
            QStringLiteral("Prolongation de la session"));
    };
    // The inactivity sign-out locks the window like a refused token: the work waits behind the
    // sign-in panel.
    const auto expire = [dialog, container] {
        // The same lock() serves a refused token; the page itself is not left, and only the dialog
        // is closed.
        container->authNotifierProvider()->lock();
        if (*dialog)
            (*dialog)->accept();
    };
    *dialog = new SessionTimerDialog(extend, expire, this, m_sessionTick);
    (*dialog)->setAttribute(Qt::WA_DeleteOnClose);
    // Stored before the dialog opens, so that a session change arriving while it opens already
    // finds it in _sessionChanged().
    m_sessionDialog = *dialog;
    openDialog(*dialog);
}

// ---- Closing ----

void HomePage::onWindowClose()
{
    // A locked window is closed through its sign-in panel, which lists the work left first.
    if (m_container->sessionLock()->isLocked())
        return;
    // The closing waits for a save and a question, so the window cannot be closed within this
    // call. It stays until the answer is true, and then destroy() ends it without asking again.
    runFor(
        this, handleAppClosing(),
        [](bool mayClose) {
            if (!mayClose)
                return;
            if (WindowManager* window = WindowManager::instance())
                window->destroy();
        },
        QStringLiteral("Fermeture"));
}

// Saves first and asks second, so the window size is kept even when the user then decides to stay.
// The answer is only returned; destroying the window is up to onWindowClose().
QCoro::Task<bool> HomePage::handleAppClosing()
{
    // Watches the page across the waits below, where it may be deleted. The container and the
    // limit are copied for the same reason.
    QPointer<HomePage> self(this);
    AppContainer* container = m_container;
    const std::chrono::milliseconds limit = m_closingSaveLimit;
    AppLogger::info(QStringLiteral("_handleAppClosing"));
    AppLogger::info(QStringLiteral("Sauvegarde et nettoyage des ressources..."));
    WindowManager* window = WindowManager::instance();
    if (window) {
        const QSize size = window->size();
        OrderedTextMap changes;
        changes.insert(QStringLiteral("mainPrefWidth"), pixelSizeText(size.width()));
        changes.insert(QStringLiteral("mainPrefHeight"), pixelSizeText(size.height()));
        AppLogger::info(QStringLiteral("{mainPrefWidth: %1, mainPrefHeight: %2}")
                            .arg(pixelSizeText(size.width()), pixelSizeText(size.height())));
        // A server that does not answer must not keep the program from closing.
        const bool saved = co_await waitAtMost(
            container->appSettingsProvider()->saveSettingsLocalServer(changes), limit);
        // An unfinished save is only logged, and the closing goes on to its question. With the
        // default limit that happens after five seconds at most.
        if (!saved)
            AppLogger::warning(QStringLiteral("Sauvegarde de la taille de la fenêtre inachevée"));
    }
    // Checked after the wait and before the page is used as a parent again. A page deleted or
    // hidden meanwhile cannot ask the question, so the answer is false and the window stays.
    if (!self || !self->isVisible())
        co_return false;
    // With unsaved work, the question names it; the work goes once the user confirms.
    if (!UnsavedWork::ofSession(*container).isEmpty())
        co_return co_await SessionWayOut::giveUpWork(
            self, container, QStringLiteral("Quitter l'application"), QStringLiteral("Quitter"));
    const bool confirmed = co_await DialogHelper::showConfirmationDialog(self,
        QStringLiteral("Quitter l'application"),
        QStringLiteral("Êtes-vous sûr de vouloir fermer l'Aumira ? Toutes les sessions actives "
                       "seront fermées."),
        QStringLiteral("Quitter"), quitRed);
    co_return confirmed;
}
