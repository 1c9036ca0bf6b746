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
    // The content's height as it is now: a plain scroll area keeps the first hint it read. The
    // width stays a scroll area's, bounded, so that a long line does not widen the column.
    const QSize area = FocusFollowingScroll::sizeHint();
    if (!widget())
        return area;
    return QSize(area.width(), widget()->sizeHint().height() + 2 * frameWidth());
}

bool ContentHeightScroll::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return FocusFollowingScroll::eventFilter(watched, event);
}
