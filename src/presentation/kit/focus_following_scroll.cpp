#include "presentation/kit/focus_following_scroll.h"

#include <QApplication>
#include <QScrollBar>

FocusFollowingScroll::FocusFollowingScroll(QWidget* parent)
    : QScrollArea(parent)
{
    setFocusPolicy(Qt::NoFocus);
    connect(
        qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { _follow(now); });
    // A control can take the focus before it is laid out (made again in place of one that had
    // it): followed again once the content has its size.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this,
        [this] { _follow(QApplication::focusWidget()); });
}

void FocusFollowingScroll::_follow(QWidget* focused)
{
    if (focused && widget() && widget()->isAncestorOf(focused))
        ensureWidgetVisible(focused);
}
