#include "presentation/kit/sideways_scroll.h"

SidewaysScroll::SidewaysScroll(QWidget* body, QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(body);
}
