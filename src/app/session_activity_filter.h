#pragma once

#include <QObject>

class SessionNotifier;

// Restarts the inactivity timers on every pointer press anywhere in the application
// (any mouse button, pen or touch). Moves, wheel turns and keys do not count.
class SessionActivityFilter : public QObject
{
    Q_OBJECT
public:
    explicit SessionActivityFilter(SessionNotifier* session, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SessionNotifier* m_session;
};
