#include "presentation/kit/focus_following_scroll.h"

#include <QApplication>

FocusFollowingScroll::FocusFollowingScroll(QWidget* parent)
    : QScrollArea(parent)
{
    setFocusPolicy(Qt::NoFocus);
    connect(
        qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { _follow(now); });
}

void FocusFollowingScroll::_follow(QWidget* focused)
{
    if (focused && widget() && widget()->isAncestorOf(focused))
        ensureWidgetVisible(focused);
}
