#include "presentation/kit/list_focus_keeper.h"

#include "presentation/kit/focus_chain.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace {

bool takesTab(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}

// The controls of `item` that Tab stops on, in the order they were made: items built alike list
// the same controls in the same order.
QList<QWidget*> controlsOf(QWidget* item)
{
    QList<QWidget*> controls;
    if (takesTab(item))
        controls << item;
    for (QWidget* child : item->findChildren<QWidget*>()) {
        if (takesTab(child) && !child->isWindow() && child->isVisibleTo(item))
            controls << child;
    }
    return controls;
}

bool canTakeKeyboard(const QWidget* widget)
{
    return widget && widget->isVisible() && widget->isEnabled();
}

bool isUserInput(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::MouseButtonPress
        || type == QEvent::MouseButtonDblClick || type == QEvent::Wheel;
}

} // namespace

ListFocusKeeper::ListFocusKeeper(QWidget* list)
    : QObject(list)
    , m_list(list)
{
    list->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &ListFocusKeeper::_focusChanged);
}

void ListFocusKeeper::setItems(const QList<QWidget*>& items)
{
    m_items = items;
    if (m_pending) {
        // New items show once the events of this turn are handled.
        _rescueLater();
    } else if (m_place && (!m_focused || !m_focused->isVisible())) {
        // The control went with the change, while the window was not active (a dialog open
        // over it): the window gives the keyboard back to the neighbour when it is active again.
        _beginRescue();
    }
}

bool ListFocusKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list) {
        // A list hidden while it reloaded shows its items again.
        if (event->type() == QEvent::Show && m_pending)
            _rescueLater();
    } else if (m_pending && isUserInput(event->type())) {
        // The user acts: the keyboard is theirs.
        _stopWaiting();
        m_place.reset();
    }
    return QObject::eventFilter(watched, event);
}

qsizetype ListFocusKeeper::_itemOf(const QWidget* widget) const
{
    // Only compared: an item that is being deleted is never read.
    for (const QWidget* each = widget; each && each != m_list; each = each->parentWidget()) {
        const qsizetype index = m_items.indexOf(each);
        if (index >= 0)
            return index;
    }
    return -1;
}

void ListFocusKeeper::_focusChanged(QWidget* old, QWidget* now)
{
    if (now) {
        if (const qsizetype index = _itemOf(now); index >= 0) {
            const qsizetype control = controlsOf(m_items.at(index)).indexOf(now);
            m_place = Place { index, std::max<qsizetype>(control, 0) };
            m_focused = now;
            _stopWaiting();
            return;
        }
    }
    // Gone to another window or nowhere, the window keeps its control for when it is active
    // again: only a move inside the window counts.
    if (!old || !now || now->window() != m_list->window() || !m_place || m_pending
        || _itemOf(old) < 0)
        return;
    // To another control, or because its control went. Which one is known once the turn is over
    // (the control deleted, or hidden).
    m_lost = old;
    if (!std::exchange(m_judging, true))
        QMetaObject::invokeMethod(this, &ListFocusKeeper::_judgeLoss, Qt::QueuedConnection);
}

void ListFocusKeeper::_judgeLoss()
{
    m_judging = false;
    if (!m_place || m_pending)
        return;
    if (m_lost && m_lost->isVisible()) {
        // The user moved on.
        m_place.reset();
        return;
    }
    _beginRescue();
}

void ListFocusKeeper::_beginRescue()
{
    m_pending = true;
    // Until the list is back, a key or a click of the user ends the wait.
    qApp->installEventFilter(this);
    _rescue();
}

void ListFocusKeeper::_rescueLater()
{
    QMetaObject::invokeMethod(this, &ListFocusKeeper::_rescue, Qt::QueuedConnection);
}

void ListFocusKeeper::_rescue()
{
    if (!m_pending || !m_place)
        return;
    if (!m_items.isEmpty()) {
        QWidget* item = m_items.at(std::min(m_place->item, m_items.size() - 1));
        if (!item->isVisible())
            return;
        const QList<QWidget*> controls = controlsOf(item);
        if (!controls.isEmpty()) {
            _stopWaiting();
            // In a window that is not active, it takes the keyboard when the window is again.
            m_focused = controls.at(std::min(m_place->control, controls.size() - 1));
            m_focused->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (m_waitingBefore || !m_list->isVisible())
        return;
    // No item to take it: the control before the list holds it meanwhile.
    QWidget* before = FocusChain::stopBefore(m_list);
    for (QWidget* first = before; before && !canTakeKeyboard(before);) {
        before = FocusChain::stopBefore(before);
        if (before == first)
            before = nullptr;
    }
    if (!before)
        return;
    m_waitingBefore = true;
    before->setFocus(Qt::OtherFocusReason);
}

void ListFocusKeeper::_stopWaiting()
{
    if (m_pending)
        qApp->removeEventFilter(this);
    m_pending = false;
    m_waitingBefore = false;
}
