#include "presentation/kit/focus_chain.h"

#include <QWidget>

namespace FocusChain {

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

} // namespace FocusChain
