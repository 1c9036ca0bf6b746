/*
 * Sizes the window through two paths. Showing the login view leads to the stored login size,
 * applied once and recorded by a flag in the container; a change of the token leads to the main or
 * login size. Both wait for a later event or the first frame, and check again then that there is a
 * window manager.
 */
#include "app/window_size_controller.h"

#include "data/models/decimal_text.h"
#include "data/platform/window_manager.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/session_lock.h"
#include "data/providers/settings_notifier2.h"
#include "data/services/app_logger.h"
#include "presentation/kit/after_first_paint.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
using namespace std::chrono_literals;

const QSize loginMinimum(400, 750);
const QSize homeMinimum(800, 600);
// The longest the login size waits for the window's first frame (a window left minimised).
constexpr auto firstFrameLimit = 1s;

// Each dimension falls back on its own: with a stored login width of 500 and no stored height, the
// result is 500 x 750.
QSize storedSize(SettingsNotifier2* settings, const QString& widthKey, const QString& heightKey,
    const QSize& fallback)
{
    return QSize(settings->getSetting<int>(widthKey, fallback.width()),
        settings->getSetting<int>(heightKey, fallback.height()));
}

QSize loginSize(SettingsNotifier2* settings)
{
    return storedSize(settings, QStringLiteral("loginPrefWidth"), QStringLiteral("loginPrefHeight"),
        QSize(400, 750));
}

QSize mainSize(SettingsNotifier2* settings)
{
    return storedSize(settings, QStringLiteral("mainPrefWidth"), QStringLiteral("mainPrefHeight"),
        QSize(1200, 900));
}
} // namespace

// The token's present state is the starting point, so a change signal that leaves a token held,
// such as one token replacing another, resizes nothing.
WindowSizeController::WindowSizeController(AppContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_tokenHeld(container->authTokenProvider()->state().has_value())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TokenNotifier* token = container->authTokenProvider();
    connect(token, &NotifierBase::changed, this,
        [this, token] { onTokenHeldChanged(token->state().has_value()); });
}

void WindowSizeController::setHome(bool isHome)
{
    m_isHome = isHome;
    if (!m_isHome && !m_container->initialLoginSizeAppliedProvider()->state())
        scheduleInitialLoginSize();
}

void WindowSizeController::setChild(QWidget* child)
{
    if (m_child == child)
        return;
    // The old view is hidden at once but deleted only from the event loop, so a handler of its own
    // that led here can still finish.
    if (m_child) {
        m_child->hide();
        m_child->deleteLater();
    }
    m_child = child;
    layout()->addWidget(child);
}

// The stored login size is applied after the frame that shows the login view: the window's first
// frame, at the start-up size, when the window is still to be shown; the size then wins over the
// start-up size.
void WindowSizeController::scheduleInitialLoginSize()
{
    WindowManager* window = WindowManager::instance();
    if (!window)
        return;
    if (window->isVisible()) {
        QTimer::singleShot(0, this, &WindowSizeController::applyInitialLoginSize);
        return;
    }
    // Repeated calls before the first frame share one wait.
    if (m_awaitingFirstFrame)
        return;
    m_awaitingFirstFrame = true;
    // The callback may run after this widget is gone, hence the guarded pointer rather than a
    // plain one.
    new AfterFirstPaint(this->window(), firstFrameLimit, [self = QPointer(this)] {
        if (self) {
            self->m_awaitingFirstFrame = false;
            self->applyInitialLoginSize();
        }
    });
}

void WindowSizeController::applyInitialLoginSize()
{
    StateNotifier<bool>* applied = m_container->initialLoginSizeAppliedProvider();
    WindowManager* window = WindowManager::instance();
    // Checked again because a sign-in may have come during the wait. The flag then stays unset, so
    // the next return to the login view schedules the size anew.
    if (applied->state() || m_isHome || !window)
        return;
    const QSize size = loginSize(m_container->appSettingsProvider());
    AppLogger::info(QStringLiteral("Initial Login window size applied: ")
        + decimalText(size.width()) + QStringLiteral("x") + decimalText(size.height()));
    window->setMinimumSize(loginMinimum);
    window->setSize(size, false);
    window->center();
    applied->setState(true);
}

void WindowSizeController::onTokenHeldChanged(bool held)
{
    // A locked window keeps the main view behind its sign-in panel, at the main size.
    held = held || m_container->sessionLock()->isLocked();
    // When the token goes while the window is locked, held becomes true again, equals the stored
    // value, and the size stays.
    if (held == m_tokenHeld)
        return;
    m_tokenHeld = held;
    SettingsNotifier2* settings = m_container->appSettingsProvider();
    const QSize login = loginSize(settings);
    const QSize main = mainSize(settings);
    // The sizes are read now and captured by value, so the later call uses the settings as they
    // were at the change.
    QTimer::singleShot(0, this, [held, login, main] {
        WindowManager* window = WindowManager::instance();
        if (!window)
            return;
        // The minimum comes before the size: on sign-out, a login width of 400 would be below the
        // home minimum of 800.
        window->setMinimumSize(held ? homeMinimum : loginMinimum);
        window->setSize(held ? main : login, true);
        AppLogger::info(QStringLiteral("Dimensions de login au démarrage: ")
            + QString::number(login.width()) + QStringLiteral(" - ")
            + QString::number(login.height()));
        window->center();
    });
}
