#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

class QWidget;

// Keeps the keyboard in a list of items (cards, rows) when the item that holds it goes: deleted,
// or hidden and made again with the rest of the list as it reloads. The keyboard then goes to a
// neighbour: the item that stands at its place once the list is back (the one that followed it),
// else the last item, on the control at the same place in it (the same button of the next card).
// While the list has no item (it waits for its rows, or the last one went), the control that
// stands before the list holds the keyboard, and hands it on once items are back. A control that
// goes while a dialog is open over the window hands its place on the same way, for when the
// window is active again. Where the program moves the keyboard meanwhile (a page shown in place
// of another) makes no difference; a key pressed or a click by the user ends the wait, and the
// keyboard stays where the user put it.
class ListFocusKeeper : public QObject
{
    Q_OBJECT
public:
    // `list` holds the items, at any depth.
    explicit ListFocusKeeper(QWidget* list);

    // The items the list holds now, in list order: to be told in the same turn as each change
    // (a batch added, the list emptied or made again).
    void setItems(const QList<QWidget*>& items);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Place
    {
        qsizetype item = 0;
        qsizetype control = 0;
    };

    void _focusChanged(QWidget* old, QWidget* now);
    // The index of the item that holds `widget`, or -1.
    qsizetype _itemOf(const QWidget* widget) const;
    // Once the turn is over: whether the control that lost the keyboard went (a loss to mend) or
    // the user moved on.
    void _judgeLoss();
    void _beginRescue();
    void _rescueLater();
    void _rescue();
    // Ends the wait for the list to come back, mended or not.
    void _stopWaiting();

    QWidget* m_list;
    QList<QWidget*> m_items;
    std::optional<Place> m_place;
    // The control of an item that had the keyboard last, and the one that lost it.
    QPointer<QWidget> m_focused;
    QPointer<QWidget> m_lost;
    bool m_judging = false;
    // A loss waits to be mended, until the list has an item in view; meanwhile the keyboard may
    // wait on the control before the list.
    bool m_pending = false;
    bool m_waitingBefore = false;
};
