/*
 * Draws each icon with vector calls in a fixed 24-unit coordinate system, which paintedIcon scales
 * to the requested size on a transparent pixmap. The helpers set whatever pen and brush they need,
 * so they rely only on the scale and antialiasing prepared by their caller.
 */
#include "presentation/widgets/painted_icons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {
// Each icon is drawn on a 24-unit square.
void paintNotification(QPainter& painter, const QColor& color)
{
    QPainterPath bell;
    bell.moveTo(12, 3);
    bell.cubicTo(8, 3, 6, 6, 6, 10);
    bell.lineTo(6, 15);
    bell.lineTo(4, 17);
    bell.lineTo(20, 17);
    bell.lineTo(18, 15);
    bell.lineTo(18, 10);
    bell.cubicTo(18, 6, 16, 3, 12, 3);
    // Filling closes the outline by itself; the small ellipse that follows hangs below the rim as
    // the clapper.
    painter.fillPath(bell, color);
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(12, 19.5), 2.2, 2.2);
}

void paintCheckCircle(QPainter& painter, const QColor& color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(12, 12), 10, 10);
    // The tick is white whatever the icon's colour, so it shows only against a disc of another
    // colour.
    painter.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF({ QPointF(7.5, 12.5), QPointF(10.5, 15.5), QPointF(16.5, 9) }));
}

void paintLightMode(QPainter& painter, const QColor& color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(12, 12), 4.5, 4.5);
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    // Eight rays, 45 degrees apart, run from 7.5 to 10 units from the centre. The round caps of
    // the 2-unit pen add 1 at each end, which leaves a gap of 2 around the disc of radius 4.5 and
    // keeps the tips, at 11, inside the square.
    for (int ray = 0; ray < 8; ++ray) {
        const qreal angle = ray * M_PI / 4;
        const QPointF direction(qCos(angle), qSin(angle));
        painter.drawLine(QPointF(12, 12) + direction * 7.5, QPointF(12, 12) + direction * 10);
    }
}

void paintDarkMode(QPainter& painter, const QColor& color)
{
    QPainterPath disc;
    disc.addEllipse(QPointF(12, 12), 8.5, 8.5);
    QPainterPath bite;
    bite.addEllipse(QPointF(16.5, 8), 7, 7);
    // The second circle is shifted right and up (y grows downwards), so what remains is a crescent
    // open to the upper right.
    painter.fillPath(disc.subtracted(bite), color);
}
} // namespace

QPixmap paintedIcon(PaintedIcon icon, const QColor& color, int size)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // The pixmap is allocated in device pixels: size 24 at ratio 1.5 gives 36 by 36. With the
    // ratio set before the painter opens, drawing is still done in logical units.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    switch (icon) {
    case PaintedIcon::notification:
        paintNotification(painter, color);
        break;
    case PaintedIcon::checkCircle:
        paintCheckCircle(painter, color);
        break;
    case PaintedIcon::lightMode:
        paintLightMode(painter, color);
        break;
    case PaintedIcon::darkMode:
        paintDarkMode(painter, color);
        break;
    }
    return pixmap;
}
