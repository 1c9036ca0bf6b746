#pragma once

#include "data/models/app_theme.h"

#include "data/models/software_version.h"
#include "data/models/user.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class AppContainer;
class LanguageSelector;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class SpinnerNotifier;
class ThemeSwitcher;
class VersionBadge;

// The sign-in view, shown while no session token is held. The user types an e-mail, a password
// and a client code; a good reply from "/login" sets the signed-in user and tenant, lets the
// user's server settings replace the local ones, saves the login fields, the server address, the
// window size and the language and look if the user changed them here, and hands the token over
// (the root view then shows the main window). A user who changed neither gets the language and
// look of their own settings; one without a preferences row gets the defaults, and no row is
// made for them. One sign-in runs at a time: the button stays disabled from the request until the
// settings are saved.
//
// It also shows the installed version with the published one's verdict (VersionBadge), offers the
// update, holds the language flags and the theme switch, and, when the user closes the window
// while it is shown, writes its seven keys to the settings file and ends the program.
class LoginPage : public QWidget
{
    Q_OBJECT
public:
    // Where the view stands: the login window, or the sign-in panel of a locked main window (which
    // leaves the window's close request to the panel).
    enum class Role { window, lock };
    // Asked once the server has accepted a sign-in, before anything of `user` is put in place:
    // false ends the sign-in there, the fields kept.
    using SignInGate = std::function<QCoro::Task<bool>(User user)>;

    // `spinner`: the busy state its sign-in raises and waits behind; the window's overlay
    // (SpinnerNotifier of the container) unless given.
    explicit LoginPage(AppContainer* container, QWidget* parent = nullptr, Role role = Role::window,
        SpinnerNotifier* spinner = nullptr);

    void setSignInGate(SignInGate gate) { m_gate = std::move(gate); }

    // Starts the sign-in with the three field texts as typed, unless the busy overlay is up or a
    // sign-in is still running.
    void submitLogin();
    // True from the start of a sign-in until its last step (the token handed over, or the
    // failure shown).
    bool isSigningIn() const { return m_signingIn; }

    // Asks, removes an old installer from the downloads folder, hands the installer's address to
    // the system (UpdateLauncher) and ends the program; a refusal or a launch that fails leaves the
    // window open.
    QCoro::Task<> triggerUpdate(SoftwareVersion latest);
    // The closing save: the window size, language, theme, server address and login fields to the
    // settings file only.
    QCoro::Task<> handleAppClosing();
    // The window's close request while this view is shown: the closing save, then the window goes.
    QCoro::Task<> onWindowClose();

    // The field where the keyboard starts: the e-mail while none is typed, else the password.
    QLineEdit* firstEmptyField() const;

    QLineEdit* emailField() const { return m_email; }
    QLineEdit* passwordField() const { return m_password; }
    QLineEdit* codeClientField() const { return m_codeClient; }
    QPushButton* loginButton() const { return m_loginButton; }
    QLabel* versionLine() const { return m_versionLine; }
    VersionBadge* versionBadge() const { return m_badge; }
    LanguageSelector* languageSelector() const { return m_languages; }
    ThemeSwitcher* themeSwitcher() const { return m_themeSwitch; }

protected:
    // Puts the keyboard in the first field still to be typed once the page is in its window.
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildForm();
    void refresh();
    void fillFieldsOnce();
    void focusFirstEmptyField();
    void retranslate();
    void updateVersionLine();
    void updateLoginButton();
    void showPasswordForgotten();

    QCoro::Task<> _performLogin(QString email, QString password, QString codeClient);

    AppContainer* m_container;
    SpinnerNotifier* m_spinner;
    QStackedLayout* m_pages;
    QWidget* m_waiting;
    QLabel* m_configError;
    QWidget* m_form;
    QLabel* m_title;
    QLabel* m_versionLine;
    VersionBadge* m_badge;
    QLabel* m_emailLabel;
    QLineEdit* m_email;
    QLabel* m_passwordLabel;
    QLineEdit* m_password;
    QLabel* m_codeClientLabel;
    QLineEdit* m_codeClient;
    QPushButton* m_loginButton;
    QPushButton* m_forgotten;
    LanguageSelector* m_languages;
    ThemeSwitcher* m_themeSwitch;
    // Takes the language of the settings just read from the server, its texts loaded first.
    static QCoro::Task<> _takeStoredLanguage(QPointer<AppContainer> container);

    SignInGate m_gate;
    // The language and look the view showed when it came: what the person signing in did not
    // change here is not theirs to store (it is the last session's, or the last run's).
    QString m_shownLanguage;
    AppTheme m_shownTheme;
    bool m_fieldsFilled = false;
    bool m_signingIn = false;
};
