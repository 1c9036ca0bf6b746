#include "presentation/kit/lazy_batches.h"

#include <QApplication>
#include <QList>
#include <QScrollArea>
#include <QScrollBar>

LazyBatches::LazyBatches(QScrollArea* area, std::function<bool()> hasMore)
    : QObject(area)
    , m_area(area)
    , m_hasMore(std::move(hasMore))
{
    const QScrollBar* bar = area->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &LazyBatches::_askIfNearEnd);
    // Queued: the range changes while the column is laid out, which is no time to add to it.
    connect(
        bar, &QScrollBar::rangeChanged, this, &LazyBatches::_askIfNearEnd, Qt::QueuedConnection);
    connect(qApp, &QApplication::focusChanged, this,
        [this](QWidget*, QWidget* now) { _askIfLastFocused(now); });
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

void LazyBatches::_askIfNearEnd()
{
    if (!m_area->isVisible() || !m_hasMore())
        return;
    const QScrollBar* bar = m_area->verticalScrollBar();
    if (bar->maximum() - bar->value() <= m_area->viewport()->height())
        emit moreWanted();
}

void LazyBatches::_askIfLastFocused(QWidget* now)
{
    if (m_last && now && (now == m_last || m_last->isAncestorOf(now)) && m_hasMore())
        emit moreWanted();
}
