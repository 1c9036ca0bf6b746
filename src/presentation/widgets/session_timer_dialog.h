#pragma once

#include <QDialog>
#include <QTimer>

#include <chrono>
#include <functional>

class QLabel;
class QPushButton;

// The warning shown when the session is about to end for inactivity: a count-down from 5:00 by
// a clock of its own and one button that asks to extend the session. At the first tick after
// 0:00 (301 seconds after opening) it stops and runs the expire action. A click outside and
// Escape do not close it; its timer stops when it goes away.
// Once the server has refused the session's token the window is locked, and the main window
// closes this dialog.
class SessionTimerDialog : public QDialog
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    static constexpr int startSeconds = 300;
    static constexpr std::chrono::milliseconds oneSecond { 1000 };

    // `tick` is the length of one second of the dialog's clock; tests shorten it.
    SessionTimerDialog(Action onExtend, Action onExpire, QWidget* parent = nullptr,
        std::chrono::milliseconds tick = oneSecond);

    int remainingSeconds() const { return m_remaining; }
    // "5:00" down to "0:00".
    QString remainingText() const;
    bool isCounting() const { return m_timer.isActive(); }
    QPushButton* extendButton() const { return m_extend; }

    // One second of the dialog's clock: a second is taken off while some remain, otherwise the
    // clock stops and the expire action runs.
    void tick();

public slots:
    // Only the program closes the dialog (extend or expiry): Escape does nothing.
    void reject() override { }
    // Closing the dialog stops its clock.
    void done(int result) override;

private:
    Action m_onExtend;
    Action m_onExpire;
    QTimer m_timer;
    int m_remaining = startSeconds;
    QLabel* m_title;
    QLabel* m_reason;
    QLabel* m_countdownCaption;
    QLabel* m_countdown;
    QPushButton* m_extend;
};
