#include "presentation/kit/lazy_batches.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QList>
#include <QScrollArea>
#include <QScrollBar>

LazyBatches::LazyBatches(QScrollArea* area, std::function<bool()> hasMore)
    : QObject(area)
    , m_hasMore(std::move(hasMore))
{
    _follow(area);
    _followFocus();
}

LazyBatches::LazyBatches(QWidget* column, std::function<bool()> hasMore)
    : QObject(column)
    , m_column(column)
    , m_hasMore(std::move(hasMore))
{
    // Shown, the column may sit in another area; grown, its end may still be in view.
    column->installEventFilter(this);
    _followFocus();
}

QWidget* LazyBatches::chainAfter(QWidget* before, QWidget* item)
{
    QList<QWidget*> focusable;
    if (item->focusPolicy() & Qt::TabFocus)
        focusable.append(item);
    // A new item's children follow it in the focus chain, in the order they were made.
    for (QWidget* next = item->nextInFocusChain(); next != item && item->isAncestorOf(next);
         next = next->nextInFocusChain()) {
        if (next->focusPolicy() & Qt::TabFocus)
            focusable.append(next);
    }
    QWidget* last = before;
    for (QWidget* widget : std::as_const(focusable)) {
        if (last)
            QWidget::setTabOrder(last, widget);
        last = widget;
    }
    return last;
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
    if (watched == m_column) {
        if (event->type() == QEvent::Show) {
            if (QScrollArea* area = _enclosingArea(); area != m_area) {
                if (m_area)
                    m_area->verticalScrollBar()->disconnect(this);
                _follow(area);
            }
            _askLater();
        } else if (event->type() == QEvent::Resize) {
            _askLater();
        }
    }
    return QObject::eventFilter(watched, event);
}

void LazyBatches::_followFocus()
{
    connect(qApp, &QApplication::focusChanged, this,
        [this](QWidget*, QWidget* now) { _askIfLastFocused(now); });
}

void LazyBatches::_follow(QScrollArea* area)
{
    m_area = area;
    if (!area)
        return;
    const QScrollBar* bar = area->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &LazyBatches::_askIfNearEnd);
    // Queued: the range changes while the column is laid out, which is no time to add to it.
    connect(
        bar, &QScrollBar::rangeChanged, this, &LazyBatches::_askIfNearEnd, Qt::QueuedConnection);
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
    // Not while the column is being laid out: once the events posted meanwhile are handled.
    QMetaObject::invokeMethod(this, &LazyBatches::_askIfNearEnd, Qt::QueuedConnection);
}

void LazyBatches::_askIfNearEnd()
{
    if (!m_area || !m_area->isVisible() || !m_hasMore())
        return;
    if (m_column) {
        if (_columnEndNearView())
            emit moreWanted();
        return;
    }
    const QScrollBar* bar = m_area->verticalScrollBar();
    if (bar->maximum() - bar->value() <= m_area->viewport()->height())
        emit moreWanted();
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
        emit moreWanted();
}
