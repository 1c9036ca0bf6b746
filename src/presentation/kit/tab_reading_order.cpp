#include "presentation/kit/tab_reading_order.h"

#include "presentation/kit/focus_chain.h"

#include <QBoxLayout>
#include <QChildEvent>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLayout>
#include <QWidget>

#include <algorithm>
#include <tuple>

namespace {

// The items of `layout` in the order the screen shows them: a grid by rows then columns, a form
// by rows (the label before its field), a box in the direction it lays its items out.
QList<QLayoutItem*> readingOrderItems(QLayout* layout)
{
    QList<std::tuple<int, int, QLayoutItem*>> placed;
    for (int index = 0; index < layout->count(); ++index) {
        int row = index;
        int column = 0;
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            int rowSpan = 0;
            int columnSpan = 0;
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            QFormLayout::ItemRole role = QFormLayout::LabelRole;
            form->getItemPosition(index, &row, &role);
            column = static_cast<int>(role);
        }
        placed.append({ row, column, layout->itemAt(index) });
    }
    std::stable_sort(placed.begin(), placed.end(), [](const auto& left, const auto& right) {
        return std::tie(std::get<0>(left), std::get<1>(left))
            < std::tie(std::get<0>(right), std::get<1>(right));
    });
    QList<QLayoutItem*> items;
    for (const auto& each : std::as_const(placed))
        items << std::get<2>(each);
    const auto* box = qobject_cast<QBoxLayout*>(layout);
    if (box
        && (box->direction() == QBoxLayout::BottomToTop
            || box->direction() == QBoxLayout::RightToLeft))
        std::reverse(items.begin(), items.end());
    return items;
}

void appendLayoutWidgets(QLayout* layout, QList<QWidget*>& widgets)
{
    for (QLayoutItem* item : readingOrderItems(layout)) {
        if (QWidget* widget = item->widget()) {
            if (!widget->isWindow() && !widgets.contains(widget))
                widgets << widget;
        } else if (QLayout* inner = item->layout()) {
            appendLayoutWidgets(inner, widgets);
        }
    }
}

} // namespace

TabReadingOrder::TabReadingOrder(QWidget* container)
    : QObject(container)
    , m_container(container)
{
    container->installEventFilter(this);
    for (QObject* child : container->children()) {
        if (child->isWidgetType())
            _watch(static_cast<QWidget*>(child));
    }
}

TabReadingOrder::TabReadingOrder(QWidget* container, const QList<QWidget*>& parts)
    : QObject(container)
    , m_container(container)
{
    for (QWidget* part : parts) {
        m_named << part;
        _watch(part);
    }
}

QList<QWidget*> TabReadingOrder::parts() const
{
    QList<QWidget*> parts;
    if (!m_container)
        return parts;
    if (!m_named.isEmpty()) {
        for (const QPointer<QWidget>& part : m_named) {
            if (part)
                parts << part.data();
        }
        return parts;
    }
    if (QLayout* layout = m_container->layout())
        appendLayoutWidgets(layout, parts);
    // Children that no layout places (an overlay) come after, in the order they were made.
    for (QObject* child : m_container->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow() && !parts.contains(widget))
            parts << widget;
    }
    return parts;
}

void TabReadingOrder::apply()
{
    m_queued = false;
    const QList<QWidget*> order = parts();
    // Each part's widgets in the order of the window's chain now: one walk round it. They move
    // whole, labels and containers with their controls, so that a part stays together.
    QWidget* window = m_container->window();
    QList<QList<QWidget*>> widgets(order.size());
    for (QWidget* each = window->nextInFocusChain(); each && each != window;
         each = each->nextInFocusChain()) {
        if (each->isWindow() || !m_container->isAncestorOf(each))
            continue;
        for (qsizetype part = 0; part < order.size(); ++part) {
            if (order.at(part) == each || order.at(part)->isAncestorOf(each)) {
                widgets[part] << each;
                break;
            }
        }
    }
    QList<QWidget*> threaded;
    for (const QList<QWidget*>& partWidgets : std::as_const(widgets))
        threaded << partWidgets;
    FocusChain::thread(threaded);
    // The container may itself have been made late, in a part of an enclosing order: that order
    // takes it to its place.
    for (QWidget* above = m_container->isWindow() ? nullptr : m_container->parentWidget(); above;
         above = above->isWindow() ? nullptr : above->parentWidget()) {
        if (auto* enclosing
            = above->findChild<TabReadingOrder*>(QString(), Qt::FindDirectChildrenOnly)) {
            enclosing->apply();
            break;
        }
    }
}

bool TabReadingOrder::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) {
            // A child of the container is a part of its own when the parts are not named.
            if (watched == m_container && m_named.isEmpty())
                _watch(static_cast<QWidget*>(child));
            _applyLater();
        }
    }
    return QObject::eventFilter(watched, event);
}

void TabReadingOrder::_watch(QWidget* widget)
{
    widget->installEventFilter(this);
}

void TabReadingOrder::_applyLater()
{
    // The child is still being made: once the events of this turn are handled. One threading
    // answers for every child added meanwhile.
    if (std::exchange(m_queued, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_queued)
                apply();
        },
        Qt::QueuedConnection);
}
