#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// Keeps Tab going through a container's parts in the order the screen reads them, whatever
// order they were built in: every control of the first part, then every control of the next, and
// so on. The parts are the container's child widgets in the order of its layout (top to bottom,
// left to right; a grid by rows), or the widgets named, in their order. Within a part, the order
// its own code set is kept. The container keeps its place in the window's order: the first
// control of its first part does not move, and the window's other controls that stood among the
// container's follow its last one.
//
// Content that arrives late joins in place: a child widget added to the container or to one of
// its parts (a view made for a new tab) has the order threaded again once the events of that
// turn are handled. A part that builds deeper content itself (grids made anew) calls `apply()`.
// Threading a container threads the nearest enclosing one after it, so that a container made late
// takes its place among its neighbours too.
class TabReadingOrder : public QObject
{
    Q_OBJECT
public:
    // The parts are the container's child widgets, as its layout places them.
    explicit TabReadingOrder(QWidget* container);
    // The parts are `parts`, in this order, each under the container.
    TabReadingOrder(QWidget* container, const QList<QWidget*>& parts);

    // Threads the order now.
    void apply();
    // The parts in the order Tab goes through them.
    QList<QWidget*> parts() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _watch(QWidget* widget);
    void _applyLater();

    QPointer<QWidget> m_container;
    QList<QPointer<QWidget>> m_named;
    bool m_queued = false;
};
