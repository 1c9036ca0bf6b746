#pragma once

#include "data/services/toast_host.h"

#include <QFrame>

class QLabel;
class QPushButton;
class QTimer;

// The bar of a message with one action across the bottom of the window it lies on: the message
// as plain text and the action's button on the right. A press runs the action and hides the bar;
// otherwise it hides when its time is up.
class SnackBar : public QFrame
{
    Q_OBJECT
public:
    explicit SnackBar(QWidget* parent);

    void showMessage(
        const QString& message, const SnackBarAction& action, std::chrono::milliseconds duration);

    QString message() const;
    QPushButton* actionButton() const { return m_button; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _place();

    QLabel* m_message;
    QPushButton* m_button;
    QTimer* m_timer;
    std::function<void()> m_onPressed;
};
