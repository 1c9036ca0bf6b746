/*
 * Keeps one widget placed under another through event filters on both, on the anchor's parents and
 * on their window. Showing the floating widget places it; while it is visible, a move or resize of
 * a watched widget places it again.
 */
#include "presentation/kit/float_below.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

void FloatBelow::attach(QWidget* floating, QWidget* anchor)
{
    // setParent() also hides the widget, so it must be shown afterwards.
    floating->setParent(anchor->window());
    new FloatBelow(floating, anchor);
}

FloatBelow::FloatBelow(QWidget* floating, QWidget* anchor)
    : QObject(floating)
    , m_floating(floating)
    , m_anchor(anchor)
{
    floating->installEventFilter(this);
    // The field moves in the window when any of its parents moves or resizes.
    for (QWidget* each = anchor; each && !each->isWindow(); each = each->parentWidget())
        each->installEventFilter(this);
    anchor->window()->installEventFilter(this);
}

bool FloatBelow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The floating widget's own moves arrive here too; placing it again at an unchanged geometry
    // sends no new event, so this settles.
    if (watched == m_floating && type == QEvent::Show)
        _place();
    else if ((type == QEvent::Move || type == QEvent::Resize) && m_floating
        && m_floating->isVisible())
        _place();
    return QObject::eventFilter(watched, event);
}

void FloatBelow::_place()
{
    if (!m_floating || !m_anchor)
        return;
    QWidget* window = m_floating->parentWidget();
    const QPoint below = m_anchor->mapTo(window, QPoint(0, m_anchor->height()));
    // With a window 600 high and the field's bottom at 500, a list wanting 240 gets 100.
    const int room = std::max(0, window->height() - below.y());
    const int wanted = std::min(m_floating->sizeHint().height(), m_floating->maximumHeight());
    m_floating->setGeometry(below.x(), below.y(), m_anchor->width(), std::min(wanted, room));
    m_floating->raise();
}
