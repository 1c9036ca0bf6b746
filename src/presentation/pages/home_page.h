#pragma once

#include <QWidget>

#include <QCoro/QCoroTask>

class AppContainer;

// The main view shown while a session token is held. When the user closes the window it
// stores the window size, then asks for confirmation before ending the program.
class HomePage : public QWidget
{
    Q_OBJECT
public:
    explicit HomePage(AppContainer* container, QWidget* parent = nullptr);

private:
    QCoro::Task<> _handleAppClosing();

    AppContainer* m_container;
};
