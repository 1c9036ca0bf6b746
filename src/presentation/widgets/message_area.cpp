/*
 * Runs two separate message channels, each with its own single-shot timer: a plain toast, and a
 * bar with an action button. A toast goes either to the area's own widget or to a temporary one
 * inside the dialog in use. A bar request becomes a record with an id, which is shown at once or
 * parked while the session is locked. Whatever changes the bar's visibility also updates the
 * window's bottom margin through _reserveStrip, and place() lays out both messages again.
 */
#include "presentation/widgets/message_area.h"

#include "config/themes/visual_theme.h"
#include "presentation/widgets/snack_bar.h"
#include "presentation/widgets/toast_bar.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <utility>

MessageArea::MessageArea(QWidget* parent)
    : QWidget(parent)
    , m_theme(&lightTheme())
    , m_toast(new ToastBar(this))
    , m_timer(new QTimer(this))
    // The bar's button takes clicks: it stands beside the area, not in it.
    , m_snack(new SnackBar(parent))
    , m_snackTimer(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_toast->hide();
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, m_toast, &QWidget::hide);
    m_snackTimer->setSingleShot(true);
    connect(m_snackTimer, &QTimer::timeout, this, [this] { hideActionToast(); });
    connect(m_snack, &SnackBar::actionTriggered, this, [this] {
        // The action is taken out before hideActionToast() clears it, and runs last, so that a bar
        // which the action itself asks for is not hidden straight away.
        const std::function<void()> action = std::exchange(m_snackAction, {});
        hideActionToast();
        if (action)
            action();
    });
    connect(m_snack, &SnackBar::dismissed, this, [this] { hideActionToast(); });
    // The area is in no layout of its parent, so it follows the parent's size by watching its
    // resize events.
    parent->installEventFilter(this);
    scaffoldMessengerKey().attach(this);
}

MessageArea::~MessageArea()
{
    scaffoldMessengerKey().detach(this);
}

void MessageArea::setTheme(const VisualTheme& theme)
{
    // Only the address is kept, so the theme must outlive the area. Messages on show keep their
    // colour, while a bar waiting behind the lock takes its colour when it appears.
    m_theme = &theme;
}

QWidget* MessageArea::_dialogInUse() const
{
    QWidget* own = parentWidget()->window();
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != own && modal->isVisible())
        return modal;
    // A modal widget counts whatever its class, but a window that is merely active must be a
    // QDialog, so another plain window does not attract the toasts.
    QWidget* active = QApplication::activeWindow();
    if (active && active != own && active->isVisible() && qobject_cast<QDialog*>(active))
        return active;
    return nullptr;
}

void MessageArea::_showInDialog(QWidget* dialog, const QColor& background, const QString& message,
    std::chrono::milliseconds duration)
{
    // One dialog toast at a time. The guarded pointer is null if the earlier toast has already
    // gone with its dialog or its timer, and deleting null does nothing.
    delete m_dialogToast;
    auto* toast = new ToastBar(dialog);
    // Over the dialog's controls: every pointer event goes through to them.
    toast->setAttribute(Qt::WA_TransparentForMouseEvents);
    toast->setBackground(background);
    toast->setText(message);
    // At least 16 pixels stay free on each side, up to a width of 480: a dialog 400 wide gives a
    // toast of 368 at x 16, one 800 wide gives 480 at x 160.
    const int width = qMin(480, qMax(0, dialog->width() - 32));
    toast->setFixedWidth(width);
    toast->adjustSize();
    toast->move((dialog->width() - width) / 2, dialog->height() - toast->height() - 24);
    toast->show();
    toast->raise();
    m_dialogToast = toast;
    // The toast is the timer's context object, so nothing fires if the dialog destroys it first.
    QTimer::singleShot(duration, toast, &QObject::deleteLater);
}

void MessageArea::showToast(
    ToasterColor kind, const QString& message, std::chrono::milliseconds duration)
{
    if (QWidget* dialog = _dialogInUse()) {
        _showInDialog(dialog, m_theme->toasterColor(kind), message, duration);
        return;
    }
    m_toast->setBackground(m_theme->toasterColor(kind));
    m_toast->setText(message);
    m_toast->show();
    place();
    raise();
    // Starting a running timer restarts it, so a toast that replaces another gets its full time.
    m_timer->start(duration);
}

ToastHost::ActionToastId MessageArea::showActionToast(ToasterColor kind, const QString& message,
    std::chrono::milliseconds duration, const ToastAction& action)
{
    // Ids start at 1, since the counter is raised first; 0 is left to mean no bar, and
    // hideActionToast(id) ignores it.
    const WaitingBar bar { kind, message, duration, action, ++m_snackId };
    if (m_locked) {
        // Nothing of the session shows over the lock's panel: the bar waits for the same person.
        m_waitingBar = bar;
        return bar.id;
    }
    _showBar(bar);
    return bar.id;
}

void MessageArea::_showBar(const WaitingBar& bar)
{
    m_snackAction = bar.action.run;
    m_snack->show(m_theme->toasterColor(bar.kind), bar.message, bar.action.label);
    place();
    m_snack->raise();
    // The timer may still be running for the bar just replaced; unless stopped, it would hide this
    // one.
    if (bar.duration == untilDismissed)
        m_snackTimer->stop();
    else
        m_snackTimer->start(bar.duration);
    // The whole record is kept so that a lock can park the bar and show it again later, with its
    // full duration.
    m_shownBar = bar;
}

void MessageArea::setSessionLocked(bool locked)
{
    if (m_locked == locked)
        return;
    m_locked = locked;
    if (locked) {
        // A toast on show told of the locked work: it goes rather than stand over the panel.
        m_timer->stop();
        m_toast->hide();
        delete m_dialogToast;
        // Only a bar still on show is parked; one that was dismissed or timed out does not come
        // back after the lock.
        if (m_snack->isVisible() && m_shownBar)
            m_waitingBar = m_shownBar;
        m_snackTimer->stop();
        // Cleared step by step because hideActionToast() would also drop the bar just parked.
        m_snackAction = {};
        m_snack->hide();
        _reserveStrip(0);
        place();
        return;
    }
    // The slot is emptied as it is read, so a bar returns once only.
    if (const std::optional<WaitingBar> waiting = std::exchange(m_waitingBar, std::nullopt))
        _showBar(*waiting);
}

void MessageArea::hideActionToast(ActionToastId id)
{
    if (id == 0)
        return;
    if (m_waitingBar && m_waitingBar->id == id)
        m_waitingBar.reset();
    // The id must match the bar on show: a late request for an older bar leaves its successor in
    // place.
    if (m_shownBar && m_shownBar->id == id && m_snack->isVisible())
        hideActionToast();
}

void MessageArea::hideActionToast()
{
    m_waitingBar.reset();
    m_shownBar.reset();
    m_snackTimer->stop();
    m_snackAction = {};
    m_snack->hide();
    _reserveStrip(0);
    // A hidden bar counts as height 0, so a toast still on show moves down into the freed space.
    place();
}

ToastBar* MessageArea::shownToast() const
{
    if (m_dialogToast && m_dialogToast->isVisible())
        return m_dialogToast;
    return m_toast->isVisible() ? m_toast : nullptr;
}

QString MessageArea::currentMessage() const
{
    const ToastBar* shown = shownToast();
    return shown ? shown->text() : QString();
}

QColor MessageArea::currentColor() const
{
    const ToastBar* shown = shownToast();
    // With no toast on show, this is the background last given to the area's own toast.
    return (shown ? shown : m_toast)->background();
}

void MessageArea::_reserveStrip(int height)
{
    // The window's own margins, which every layout keeps clear (a stacked layout ignores the
    // margins of the layout itself).
    QWidget* window = parentWidget();
    QMargins margins = window->contentsMargins();
    if (height > 0) {
        // The window's own margin is saved only on the first call, since later ones read a margin
        // that already includes the strip. With an own margin of 10, a bar of 48 gives 58, and if
        // it grows to 60 the result is 70, not 118.
        if (!m_ownBottomMargin)
            m_ownBottomMargin = margins.bottom();
        margins.setBottom(*m_ownBottomMargin + height);
    } else if (m_ownBottomMargin) {
        margins.setBottom(*std::exchange(m_ownBottomMargin, std::nullopt));
    } else {
        return;
    }
    window->setContentsMargins(margins);
}

bool MessageArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void MessageArea::place()
{
    setGeometry(parentWidget()->rect());
    // Hidden messages are placed when shown: sizing them would load their fonts for nothing.
    if (m_toast->isHidden() && m_snack->isHidden())
        return;
    const int width = qMin(480, qMax(0, this->width() - 32));
    m_toast->setFixedWidth(width);
    m_toast->adjustSize();
    // A narrow window can need more height than the hint when the text wraps; heightForWidth gives
    // -1 where height does not depend on width, and the maximum then falls back to the hint.
    const int snackHeight = m_snack->isVisible()
        ? std::max(m_snack->sizeHint().height(), m_snack->heightForWidth(this->width()))
        : 0;
    // The toast floats 24 pixels above the bar: in an area 800 high, a toast of 40 over a bar of
    // 48 gets y 688.
    m_toast->move(
        (this->width() - width) / 2, this->height() - m_toast->height() - 24 - snackHeight);
    m_snack->setGeometry(0, this->height() - snackHeight, this->width(), snackHeight);
    if (m_snack->isVisible())
        _reserveStrip(snackHeight);
}
