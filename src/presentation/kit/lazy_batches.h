#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QScrollArea;
class QWidget;

// Tells the owner of a long column in a scroll area when to build its next batch of items: when
// the column is scrolled to within a page of its end, when it shows no scroll bar yet, or when
// focus enters the last item built (so that Tab walks on into the items that come next). Only
// while the area is visible and the owner says that items are left.
class LazyBatches : public QObject
{
    Q_OBJECT
public:
    LazyBatches(QScrollArea* area, std::function<bool()> hasMore);

    // Makes `item` the last item built: focus entering it or any of its children asks for more.
    void setLastItem(QWidget* item) { m_last = item; }

    // Puts `item` and its children that take Tab focus right after `before` in the Tab order,
    // in their own order; answers the last of them (`before` when none takes focus).
    static QWidget* chainAfter(QWidget* before, QWidget* item);

signals:
    void moreWanted();

private:
    void _askIfNearEnd();
    void _askIfLastFocused(QWidget* now);

    QScrollArea* m_area;
    std::function<bool()> m_hasMore;
    QPointer<QWidget> m_last;
};
