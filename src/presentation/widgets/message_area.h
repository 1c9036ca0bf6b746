#pragma once

#include "data/platform/toast_host.h"

#include <QWidget>

class QTimer;
class SnackBar;
class ToastBar;
class VisualTheme;

// The window's message area: shows one floating toast at a time at the bottom of the window it
// covers, in the theme's colour of its kind, for the given time. It lets every pointer event
// through. A message with a button shows as a bar across the bottom of the window instead, one
// at a time too, for its time or, given untilDismissed, until its button or its close button is
// pressed.
class MessageArea : public QWidget, public ToastHost
{
    Q_OBJECT
public:
    explicit MessageArea(QWidget* parent);
    ~MessageArea() override;

    // The look whose colours the next toasts take; the light one until the root view sets it.
    void setTheme(const VisualTheme& theme);

    void showToast(
        ToasterColor kind, const QString& message, std::chrono::milliseconds duration) override;
    void showActionToast(ToasterColor kind, const QString& message,
        std::chrono::milliseconds duration, const ToastAction& action) override;
    void hideActionToast() override;

    // The message on show, or empty.
    QString currentMessage() const;
    // The background of the toast on show.
    QColor currentColor() const;
    // The bar with a button.
    SnackBar* snackBar() const { return m_snack; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    const VisualTheme* m_theme;
    ToastBar* m_toast;
    QTimer* m_timer;
    SnackBar* m_snack;
    QTimer* m_snackTimer;
    std::function<void()> m_snackAction;
};
