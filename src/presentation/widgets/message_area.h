#pragma once

#include "data/platform/toast_host.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QTimer;
class SnackBar;
class ToastBar;
class VisualTheme;

// The window's message area: shows one floating toast at a time at the bottom of the window it
// covers, in the theme's colour of its kind, for the given time. It lets every pointer event
// through. While a dialog is the window the user is in (a modal dialog, or the active one), the
// toast shows at the bottom of that dialog instead, above its controls. A message with a button
// shows as a bar across the bottom of the window instead, one at a time too, for its time or, given
// untilDismissed, until its button or its close button is pressed. While the bar shows, the
// window's layout leaves it a strip of its own at the bottom, so that the bar covers none of the
// window's controls. A bar belongs to the session: while the window is locked it waits hidden (one
// asked for meanwhile waits too), and it is shown again when the lock is lifted for the same
// person, or dropped when the session's work is given up. The toast on show when the lock comes
// goes with it, so that it stands over none of the lock panel's controls; toasts asked for while
// locked (the panel's own sign-in) show over the panel.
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
    ActionToastId showActionToast(ToasterColor kind, const QString& message,
        std::chrono::milliseconds duration, const ToastAction& action) override;
    void hideActionToast(ActionToastId id) override;
    // Takes away the bar on show, whichever it is, and the one waiting behind the lock.
    void hideActionToast();
    // The window is locked (true) or given back (false).
    void setSessionLocked(bool locked);

    // The message on show, or empty.
    QString currentMessage() const;
    // The background of the toast on show.
    QColor currentColor() const;
    // The toast on show, in this window or in a dialog; null when none shows.
    ToastBar* shownToast() const;
    // The bar with a button.
    SnackBar* snackBar() const { return m_snack; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    // The dialog the user is in, other than this area's window; null when none.
    QWidget* _dialogInUse() const;
    // Shows the toast at the bottom of `dialog`, in a bar that the dialog owns.
    void _showInDialog(QWidget* dialog, const QColor& background, const QString& message,
        std::chrono::milliseconds duration);
    // Gives the window a bottom margin of the bar's height, or its own margin back.
    void _reserveStrip(int height);

    const VisualTheme* m_theme;
    ToastBar* m_toast;
    QTimer* m_timer;
    // The toast shown in a dialog; it goes with the dialog.
    QPointer<ToastBar> m_dialogToast;
    SnackBar* m_snack;
    QTimer* m_snackTimer;
    std::function<void()> m_snackAction;
    // The name of the last bar shown; the bar on show, while it shows.
    ActionToastId m_snackId = 0;
    struct WaitingBar
    {
        ToasterColor kind;
        QString message;
        std::chrono::milliseconds duration;
        ToastAction action;
        ActionToastId id;
    };
    // The bar that waits behind the lock, and the one on show.
    std::optional<WaitingBar> m_waitingBar;
    std::optional<WaitingBar> m_shownBar;
    bool m_locked = false;
    // Shows `bar` now.
    void _showBar(const WaitingBar& bar);
    // The window's own bottom margin, kept while the bar has the strip.
    std::optional<int> m_ownBottomMargin;
};
