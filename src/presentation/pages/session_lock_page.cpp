/*
 * Covers a locked window with a sign-in view and two ways out, and puts a question about unsaved
 * work before the steps that would lose it. A sign-in passes through the gate, which lets the
 * returning user in at once and sends another one to giveUpWork(). The two buttons and the
 * window's close request start signOut() or quit() as detached coroutines, which wait on the same
 * giveUpWork() and stop when it answers false. The locale notifier drives retranslate() for the
 * title and the buttons.
 */
#include "presentation/pages/session_lock_page.h"

#include "data/models/user.h"
#include "data/platform/window_manager.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/session_lock.h"
#include "data/providers/unsaved_work.h"
#include "data/services/detached_task.h"
#include "presentation/kit/cover_focus_keeper.h"
#include "presentation/pages/login_page.h"
#include "presentation/widgets/shared/session_way_out.h"
#include "utils/helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The text of `key` in `language`; `french` until that language's texts are loaded.
QString lockPanelText(const QString& key, const QString& language, const QString& french)
{
    // A lookup that finds no text is recognised by getting the key itself back: "lock.quit"
    // returned unchanged becomes "Quitter".
    const QString text = Helper::getTraductionIn(key, language);
    return text == key ? french : text;
}
} // namespace

SessionLockPage::SessionLockPage(AppContainer* container, SpinnerNotifier* spinner, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("sessionLockPage"));
    // Opaque: nothing of the locked work shows through.
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setProperty("textStyle", QStringLiteral("title"));
    column->addWidget(m_title);
    m_login = new LoginPage(container, this, LoginPage::Role::lock, spinner);
    column->addWidget(m_login, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    m_signOut = new QPushButton(this);
    m_quit = new QPushButton(this);
    row->addWidget(m_signOut);
    row->addWidget(m_quit);
    row->addStretch();
    column->addLayout(row);
    // The panel follows its language flags, as the sign-in view in it does.
    connect(container->currentLocaleProvider(), &NotifierBase::changed, this,
        &SessionLockPage::retranslate);
    // Called only after the title and both buttons are created, since it writes to all three.
    retranslate();

    // Typing goes into the panel, whatever behind it takes the keyboard.
    new CoverFocusKeeper(this, [this] { return m_login->firstEmptyField(); });

    // The gate runs inside the panel's own sign-in, while the panel is there.
    m_login->setSignInGate([this, container](User user) -> QCoro::Task<bool> {
        // The gate is an ordinary function that returns a task, so no coroutine reads its captures
        // after a suspension; the immediate answer comes from a lambda without captures.
        if (container->authNotifierProvider()->isReturnOf(user))
            return []() -> QCoro::Task<bool> { co_return true; }();
        return giveUpWork();
    });
    connect(m_signOut, &QPushButton::clicked, this,
        [this] { runDetached(signOut(), QStringLiteral("Déconnexion")); });
    connect(m_quit, &QPushButton::clicked, this,
        [this] { runDetached(quit(), QStringLiteral("Fermeture")); });
    if (WindowManager* window = WindowManager::instance())
        connect(window, &WindowManager::closeRequested, this,
            [this] { runDetached(quit(), QStringLiteral("Fermeture")); });
}

void SessionLockPage::retranslate()
{
    const QString language = m_container->currentLocaleProvider()->languageCode();
    m_title->setText(lockPanelText(
        QStringLiteral("lock.title"), language, QStringLiteral("Votre session a expiré.")));
    m_signOut->setText(
        lockPanelText(QStringLiteral("lock.sign_out"), language, QStringLiteral("Déconnexion")));
    m_quit->setText(
        lockPanelText(QStringLiteral("lock.quit"), language, QStringLiteral("Quitter")));
}

QCoro::Task<bool> SessionLockPage::giveUpWork()
{
    return SessionWayOut::giveUpWork(
        this, m_container, QStringLiteral("Votre session a expiré."), QStringLiteral("Continuer"));
}

QCoro::Task<> SessionLockPage::signOut()
{
    // Copied to a local, which lives in the coroutine frame, so that nothing after the wait reads
    // a member of a page that may be gone by then.
    AppContainer* container = m_container;
    if (co_await giveUpWork())
        container->authNotifierProvider()->signOut();
}

QCoro::Task<> SessionLockPage::quit()
{
    if (!co_await giveUpWork())
        co_return;
    // Past the wait, only the static instance is used and no member of the page.
    if (WindowManager* window = WindowManager::instance())
        window->destroy();
}
