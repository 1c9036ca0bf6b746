#pragma once

#include <QWidget>

#include <QCoro/QCoroTask>

class AppContainer;
class QLineEdit;

// The sign-in view shown while no session token is held. When the user closes the window it
// stores the window size, language, theme, server address and login fields in the settings
// file, then ends the program.
class LoginPage : public QWidget
{
    Q_OBJECT
public:
    explicit LoginPage(AppContainer* container, QWidget* parent = nullptr);

    QLineEdit* emailField() const { return m_email; }
    QLineEdit* passwordField() const { return m_password; }
    QLineEdit* codeClientField() const { return m_codeClient; }

private:
    QCoro::Task<> _handleAppClosing();

    AppContainer* m_container;
    QLineEdit* m_email;
    QLineEdit* m_password;
    QLineEdit* m_codeClient;
};
