#include "presentation/kit/content_height_scroll.h"

#include <QEvent>

ContentHeightScroll::ContentHeightScroll(QWidget* content, QWidget* parent)
    : FocusFollowingScroll(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(content);
    content->installEventFilter(this);
}

QSize ContentHeightScroll::sizeHint() const
{
    // The content's hint as it is now: a plain scroll area keeps the first one it read.
    if (!widget())
        return FocusFollowingScroll::sizeHint();
    const int frame = 2 * frameWidth();
    return widget()->sizeHint() + QSize(frame, frame);
}

bool ContentHeightScroll::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return FocusFollowingScroll::eventFilter(watched, event);
}
