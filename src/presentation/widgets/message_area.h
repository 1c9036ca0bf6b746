#pragma once

#include "data/services/toast_host.h"

#include <QWidget>

class QLabel;

// The window's message area: shows one floating toast at a time at the bottom of the window it
// covers, in the given colour, for the given time. It lets every pointer event through.
class MessageArea : public QWidget, public ToastHost
{
    Q_OBJECT
public:
    explicit MessageArea(QWidget* parent);
    ~MessageArea() override;

    void showToast(
        const QString& message, const QColor& color, std::chrono::milliseconds duration) override;

    // The message on show, or empty.
    QString currentMessage() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QLabel* m_toast;
    QTimer* m_timer;
};
