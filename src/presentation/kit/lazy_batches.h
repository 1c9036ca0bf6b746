#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QScrollArea;
class QTimer;
class QWidget;

// Tells the owner of a long column in a scroll area when to build its next batch of items: when
// the column is scrolled to within a page of its end, when it does not fill the area's view (as
// the area shows or grows, or as a batch added still leaves room), or when focus enters the last
// item built (so that Tab walks on into the items that come next). Only while the area is visible
// and the owner says that items are left: a view left unfilled asks again after each batch, until
// it overflows or nothing is left. It asks at most once per turn of the event loop: what would ask
// again meanwhile waits until the batch built has been laid out and painted, so that a list never
// freezes for several batches at once.
class LazyBatches : public QObject
{
    Q_OBJECT
public:
    // For a column that is the whole content of `area`.
    LazyBatches(QScrollArea* area, std::function<bool()> hasMore);
    // For a column that is one part of a scroll area's content, beside others (the cards of a
    // tab that scrolls as a whole): asks while the last item built (the column's end before
    // one is named) lies within a page below the part of the area on show. The area is the
    // nearest one that holds the column, found again each time the column shows; a column in
    // none asks only as focus enters its last item.
    LazyBatches(QWidget* column, std::function<bool()> hasMore);

    // Makes `item` the last item built: focus entering it or any of its children asks for more.
    void setLastItem(QWidget* item) { m_last = item; }

    // Puts the items of a batch, each with its children, right after `before` (a control, or the
    // widget that holds the list) in the Tab order, in their own order; answers the last of them
    // that takes Tab focus (`before` when none does). A batch built at once, after `before`,
    // with nothing else built in the window meanwhile, already lies in that order in the window's
    // focus chain and is left in place; one that landed elsewhere (after another list's items
    // built meanwhile) moves whole. Either way a batch costs what its own widgets cost, however
    // many items were built before it.
    static QWidget* chainAfter(QWidget* before, const QList<QWidget*>& batch);
    // Adds `batch`, a holder of items built at once, to the end of the layout of `column`
    // (before the stretch that ends it) and shows it. The batch keeps the height of its items;
    // the column, and each widget that holds it up to the content of its scroll area, take their
    // new height before the batch shows, so that no layout on the way squeezes the items in
    // place and lays them out again.
    static void addBatch(QWidget* column, QWidget* batch);

signals:
    void moreWanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Asks as focus enters the last item.
    void _followFocus();
    // Asks whenever `area` scrolls, its view shows or changes size, or its content changes.
    void _follow(QScrollArea* area);
    void _unfollow();
    // The content of the area is watched too: it may be set or replaced at any time.
    void _watchContent(QObject* content);
    // The nearest scroll area whose content holds the column.
    QScrollArea* _enclosingArea() const;
    void _askLater();
    void _askIfNearEnd();
    bool _columnEndNearView() const;
    void _askIfLastFocused(QWidget* now);
    // Tells the owner, or has the ask wait for the next turn when it was told in this one.
    void _want();

    QPointer<QScrollArea> m_area;
    // Set for a column that is one part of the area's content.
    QPointer<QWidget> m_column;
    std::function<bool()> m_hasMore;
    QPointer<QWidget> m_last;
    // The viewport and content watched, so that a change of area lets them go.
    QPointer<QWidget> m_viewport;
    QPointer<QObject> m_content;
    // An ask is queued: the events that follow in this turn need no other.
    bool m_askQueued = false;
    // Runs from an ask until the event loop has turned; an ask meanwhile waits for it.
    QTimer* m_nextTurn;
    bool m_askWaiting = false;
};
