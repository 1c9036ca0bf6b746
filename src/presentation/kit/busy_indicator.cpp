/*
 * Turns a 270-degree arc by advancing its angle from a timer that runs only between the show and
 * hide events, so a hidden indicator asks for no repaints.
 */
#include "presentation/kit/busy_indicator.h"

#include <QPainter>
#include <QTimer>

BusyIndicator::BusyIndicator(QWidget* parent, QColor color)
    : QWidget(parent)
    , m_timer(new QTimer(this))
    , m_color(color)
{
    setFixedSize(sizeHint());
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 6) % 360;
        update();
    });
}

void BusyIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_color, 4, Qt::SolidLine, Qt::RoundCap));
    const QRectF arc = QRectF(rect()).adjusted(4, 4, -4, -4);
    // Qt takes sixteenths of a degree, counter-clockwise when positive, so the negated angle turns
    // the arc clockwise.
    painter.drawArc(arc, -m_angle * 16, 270 * 16);
}

void BusyIndicator::showEvent(QShowEvent*)
{
    m_timer->start();
}

void BusyIndicator::hideEvent(QHideEvent*)
{
    m_timer->stop();
}
