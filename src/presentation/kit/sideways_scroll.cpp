#include "presentation/kit/sideways_scroll.h"

SidewaysScroll::SidewaysScroll(QWidget* body, QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No stop of its own (after every pane's controls): Tab goes through the panes' controls,
    // which scroll into view as they take the focus.
    setFocusPolicy(Qt::NoFocus);
    setWidget(body);
}
