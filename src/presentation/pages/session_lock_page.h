#pragma once

#include <QWidget>

#include <QCoro/QCoroTask>

class AppContainer;
class LoginPage;
class QLabel;
class QPushButton;
class SpinnerNotifier;

// The sign-in panel of a locked window. It covers the whole window, so that nothing of the work
// behind it can be read, and says "Votre session a expiré." above a sign-in view whose e-mail and
// client code are those of the last sign-in. The same user signing in again gets the window back
// as left (AuthNotifier::login releases the lock). Another user's sign-in, "Déconnexion",
// "Quitter" and the window's close request first list the work that would be lost and ask; once
// confirmed, the locked work is given up (SessionLock::discardWork) before anything of the next
// user is shown. Every text of the panel follows the language chosen with its flags. The keyboard
// stays in the panel: it starts in the first field still to be typed (the password), and what is
// behind the panel never takes it.
class SessionLockPage : public QWidget
{
    Q_OBJECT
public:
    // `spinner`: the busy state of the panel's own sign-in, apart from the waits of the locked
    // work behind it.
    SessionLockPage(AppContainer* container, SpinnerNotifier* spinner, QWidget* parent = nullptr);

    LoginPage* loginView() const { return m_login; }
    QPushButton* signOutButton() const { return m_signOut; }
    QPushButton* quitButton() const { return m_quit; }

    // Lists the unsaved work and asks whether to give it up; true at once when there is none.
    // On true the locked work is given up.
    QCoro::Task<bool> giveUpWork();
    // "Déconnexion": once the work is given up, the plain sign-in without the lock.
    QCoro::Task<> signOut();
    // "Quitter" and the window's close request: once the work is given up, the program ends.
    QCoro::Task<> quit();

private:
    void retranslate();

    AppContainer* m_container;
    QLabel* m_title;
    LoginPage* m_login;
    QPushButton* m_signOut;
    QPushButton* m_quit;
};
