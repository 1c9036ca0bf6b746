#include "presentation/kit/lazy_batches.h"

#include "presentation/kit/focus_chain.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QList>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <utility>

LazyBatches::LazyBatches(QScrollArea* area, std::function<bool()> hasMore)
    : QObject(area)
    , m_hasMore(std::move(hasMore))
    , m_nextTurn(new QTimer(this))
{
    _follow(area);
    _followFocus();
}

LazyBatches::LazyBatches(QWidget* column, std::function<bool()> hasMore)
    : QObject(column)
    , m_column(column)
    , m_hasMore(std::move(hasMore))
    , m_nextTurn(new QTimer(this))
{
    // Shown, the column may sit in another area; grown, its end may still be in view.
    column->installEventFilter(this);
    _followFocus();
}

namespace {

bool lazyBatchTakesTab(const QWidget* widget)
{
    return widget->focusPolicy() & Qt::TabFocus;
}

// `item` and the children that follow it in the focus chain, as a new item's children do, in the
// order they were made.
void lazyBatchWidgets(QWidget* item, QList<QWidget*>& widgets)
{
    widgets.append(item);
    for (QWidget* next = item->nextInFocusChain(); next != item && item->isAncestorOf(next);
         next = next->nextInFocusChain())
        widgets.append(next);
}

// `item` and its children that take Tab focus, in the focus chain's order.
void lazyBatchFocusable(QWidget* item, QList<QWidget*>& focusable)
{
    if (lazyBatchTakesTab(item))
        focusable.append(item);
    // A new item's children follow it in the focus chain, in the order they were made.
    for (QWidget* next = item->nextInFocusChain(); next != item && item->isAncestorOf(next);
         next = next->nextInFocusChain()) {
        if (lazyBatchTakesTab(next))
            focusable.append(next);
    }
}

// Whether Tab already walks from `before` through `focusable` in turn: the focus chain holds
// nothing else that takes Tab focus between them.
bool lazyBatchChained(QWidget* before, const QList<QWidget*>& focusable)
{
    QWidget* start = before ? before : focusable.first();
    qsizetype expected = before ? 0 : 1;
    for (QWidget* next = start->nextInFocusChain(); expected < focusable.size();
         next = next->nextInFocusChain()) {
        if (next == start)
            return false;
        if (!lazyBatchTakesTab(next))
            continue;
        if (next != focusable.at(expected))
            return false;
        ++expected;
    }
    return true;
}

} // namespace

QWidget* LazyBatches::chainAfter(QWidget* before, const QList<QWidget*>& batch)
{
    QList<QWidget*> focusable;
    for (QWidget* item : batch)
        lazyBatchFocusable(item, focusable);
    if (focusable.isEmpty())
        return before;
    // A batch already in place costs one walk over its own widgets. One that landed after other
    // widgets (another tab's cards built meanwhile) moves there whole, each item with its labels:
    // moved one control at a time (QWidget::setTabOrder for each), the cards of a long grid left
    // their labels behind, which every later move looked back over, until the moves took half of
    // its scrolling.
    if (!lazyBatchChained(before, focusable)) {
        QList<QWidget*> widgets;
        if (before)
            widgets << before;
        for (QWidget* item : batch)
            lazyBatchWidgets(item, widgets);
        FocusChain::thread(widgets);
    }
    return focusable.last();
}

void LazyBatches::addBatch(QWidget* column, QWidget* batch)
{
    auto* layout = qobject_cast<QBoxLayout*>(column->layout());
    if (!layout)
        return;
    QSizePolicy fixedHeight(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Counted by the layouts before it shows, so that they make its room first.
    fixedHeight.setRetainSizeWhenHidden(true);
    batch->setSizePolicy(fixedHeight);
    batch->ensurePolished();
    // Before the stretch that ends the column, when there is one.
    const int last = layout->count() - 1;
    const bool endsWithStretch = last >= 0 && layout->itemAt(last)->spacerItem();
    layout->insertWidget(endsWithStretch ? last : layout->count(), batch);
    if (column->isVisible()) {
        // The column and each widget that holds it, up to the content of the scroll area, take
        // their new height now. Showing the batch then lays their layouts out at that height:
        // the items in place keep their geometry, where a layout short of room would squeeze
        // them all and lay them out again once it has grown.
        for (QWidget* widget = column; widget; widget = widget->parentWidget()) {
            widget->updateGeometry();
            const int height = widget->hasHeightForWidth() ? widget->heightForWidth(widget->width())
                                                           : widget->sizeHint().height();
            if (height > widget->height())
                widget->resize(widget->width(), height);
            QWidget* above = widget->parentWidget();
            if (!above || qobject_cast<QAbstractScrollArea*>(above->parentWidget()))
                break;
        }
        batch->show();
    }
    fixedHeight.setRetainSizeWhenHidden(false);
    batch->setSizePolicy(fixedHeight);
}

bool LazyBatches::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_column) {
        if (type == QEvent::Show) {
            if (QScrollArea* area = _enclosingArea(); area != m_area)
                _follow(area);
            _askLater();
        } else if (type == QEvent::Resize) {
            _askLater();
        }
    } else if (watched == m_viewport) {
        // Shown or made taller, the view may have room for more; the content set in it is
        // watched in place of the one before.
        if (type == QEvent::Show || type == QEvent::Resize) {
            _askLater();
        } else if (type == QEvent::ChildAdded) {
            if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
                _watchContent(child);
        }
    } else if (watched == m_content) {
        // Items added or taken away: once laid out, the content may still leave room.
        if (type == QEvent::LayoutRequest || type == QEvent::Resize)
            _askLater();
    }
    return QObject::eventFilter(watched, event);
}

void LazyBatches::_followFocus()
{
    // A timer of its own, not a queued call: it fires once the events of this turn, the paint
    // among them, are handled.
    m_nextTurn->setSingleShot(true);
    m_nextTurn->setInterval(0);
    connect(m_nextTurn, &QTimer::timeout, this, [this] {
        if (!std::exchange(m_askWaiting, false))
            return;
        _askIfNearEnd();
        _askIfLastFocused(QApplication::focusWidget());
    });
    connect(qApp, &QApplication::focusChanged, this,
        [this](QWidget*, QWidget* now) { _askIfLastFocused(now); });
}

void LazyBatches::_follow(QScrollArea* area)
{
    _unfollow();
    m_area = area;
    if (!area)
        return;
    const QScrollBar* bar = area->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &LazyBatches::_askIfNearEnd);
    // Later: the range changes while the column is laid out, which is no time to add to it.
    connect(bar, &QScrollBar::rangeChanged, this, &LazyBatches::_askLater);
    m_viewport = area->viewport();
    m_viewport->installEventFilter(this);
    _watchContent(area->widget());
}

void LazyBatches::_unfollow()
{
    if (m_area)
        m_area->verticalScrollBar()->disconnect(this);
    if (m_viewport)
        m_viewport->removeEventFilter(this);
    _watchContent(nullptr);
    m_area = nullptr;
    m_viewport = nullptr;
}

void LazyBatches::_watchContent(QObject* content)
{
    // A column that is the content itself is watched as a column already.
    if (m_content && m_content != m_column)
        m_content->removeEventFilter(this);
    m_content = content;
    if (content && content != m_column)
        content->installEventFilter(this);
}

QScrollArea* LazyBatches::_enclosingArea() const
{
    for (QWidget* above = m_column->parentWidget(); above; above = above->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(above);
        if (area && area->viewport()->isAncestorOf(m_column))
            return area;
    }
    return nullptr;
}

void LazyBatches::_askLater()
{
    // Not while the column is being laid out: once the events posted meanwhile are handled. One
    // ask queued answers for all that change until it runs.
    if (std::exchange(m_askQueued, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_askQueued = false;
            _askIfNearEnd();
        },
        Qt::QueuedConnection);
}

void LazyBatches::_askIfNearEnd()
{
    if (!m_area || !m_area->isVisible() || !m_hasMore())
        return;
    if (m_column) {
        if (_columnEndNearView())
            _want();
        return;
    }
    const QScrollBar* bar = m_area->verticalScrollBar();
    if (bar->maximum() - bar->value() <= m_area->viewport()->height())
        _want();
}

bool LazyBatches::_columnEndNearView() const
{
    if (!m_column->isVisible())
        return false;
    // An item not shown yet has not been laid out: its place is not known until it shows.
    const QWidget* end = m_last ? m_last.data() : m_column.data();
    if (!end->isVisible())
        return false;
    const QWidget* viewport = m_area->viewport();
    if (!viewport->isAncestorOf(end))
        return false;
    const int bottom = end->mapTo(viewport, QPoint(0, end->height())).y();
    return bottom <= 2 * viewport->height();
}

void LazyBatches::_askIfLastFocused(QWidget* now)
{
    if (m_last && now && (now == m_last || m_last->isAncestorOf(now)) && m_hasMore())
        _want();
}

void LazyBatches::_want()
{
    if (m_nextTurn->isActive()) {
        m_askWaiting = true;
        return;
    }
    m_nextTurn->start();
    emit moreWanted();
}
