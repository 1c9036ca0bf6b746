#include "presentation/kit/focus_chain.h"

#include <QWidget>

namespace FocusChain {
namespace {

// For its lifetime, the widgets to thread that take no focus take Tab focus, so that
// QWidget::setTabOrder moves them too; it also looks back from the widget it moves for the
// nearest one before it that takes focus, over every one that takes none, and the widget just
// moved, now marked, ends that look at once. (Controls moved without their labels left the labels
// behind, where that look crossed all of them: a grid of cards cost the square of its length.)
class TakenForThreading
{
public:
    explicit TakenForThreading(const QList<QWidget*>& widgets)
    {
        m_marked.reserve(widgets.size());
        for (QWidget* widget : widgets) {
            if (widget && widget->focusPolicy() == Qt::NoFocus && !widget->focusProxy()
                && !widget->isWindow()) {
                widget->setFocusPolicy(Qt::TabFocus);
                m_marked << widget;
            }
        }
    }
    ~TakenForThreading()
    {
        for (QWidget* widget : std::as_const(m_marked))
            widget->setFocusPolicy(Qt::NoFocus);
    }
    TakenForThreading(const TakenForThreading&) = delete;
    TakenForThreading& operator=(const TakenForThreading&) = delete;

private:
    QList<QWidget*> m_marked;
};

} // namespace

QWidget* target(QWidget* widget)
{
    while (widget && widget->focusProxy())
        widget = widget->focusProxy();
    return widget;
}

QList<QWidget*> stopsWithin(QWidget* root)
{
    QList<QWidget*> stops;
    if (!root)
        return stops;
    for (QWidget* each = root->nextInFocusChain(); each && each != root;
         each = each->nextInFocusChain()) {
        if (each->isWindow() && each == root->window())
            continue;
        // A control just made is not shown yet, but will be: only one hidden on purpose is left.
        const bool hidden = each->isHidden() && each->testAttribute(Qt::WA_WState_ExplicitShowHide);
        if (root->isAncestorOf(each) && !each->focusProxy() && !hidden
            && (each->focusPolicy() & Qt::TabFocus) && !stops.contains(each))
            stops << each;
    }
    return stops;
}

void link(const QList<QWidget*>& stops)
{
    QWidget* previous = nullptr;
    for (QWidget* each : stops) {
        QWidget* stop = target(each);
        if (!stop || stop == previous)
            continue;
        // A control inside another keeps its place after it: moving it would tie the chain
        // into a loop.
        if (previous && !previous->isAncestorOf(stop) && !stop->isAncestorOf(previous))
            QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
}

QWidget* stopBefore(QWidget* widget)
{
    if (!widget)
        return nullptr;
    for (QWidget* each = widget->previousInFocusChain(); each && each != widget;
         each = each->previousInFocusChain()) {
        if (!each->isWindow() && (each->focusPolicy() & Qt::TabFocus) && !each->focusProxy()
            && !widget->isAncestorOf(each))
            return each;
    }
    return nullptr;
}

void thread(const QList<QWidget*>& widgets)
{
    const TakenForThreading taken(widgets);
    QWidget* last = nullptr;
    for (QWidget* each : widgets) {
        if (!each || each == last || each->isWindow() || each->focusPolicy() == Qt::NoFocus)
            continue;
        // Already in place; or inside a widget that hands the focus to a child, whose own order
        // Qt keeps.
        if (last && last->nextInFocusChain() != each
            && !(last->focusProxy() && last->isAncestorOf(each)))
            QWidget::setTabOrder(last, each);
        last = each;
    }
}

} // namespace FocusChain
