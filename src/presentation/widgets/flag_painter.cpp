/*
 * Draws flags from plain rectangles scaled to the area, so one routine serves any size. pixmap
 * wraps paint for callers that need an image and not a painter.
 */
#include "presentation/widgets/flag_painter.h"

#include <QPainter>

// Leaves the painter with the border's pen and no brush; a caller that needs its own must set them
// again.
void FlagPainter::paint(QPainter& painter, const QString& code, const QRectF& area)
{
    const QColor blue(0x00, 0x26, 0x54);
    const QColor red(0xC8, 0x10, 0x2E);
    if (code == QLatin1String("fr")) {
        const qreal third = area.width() / 3;
        painter.fillRect(
            QRectF(area.left(), area.top(), third, area.height()), QColor(0x00, 0x23, 0x95));
        painter.fillRect(QRectF(area.left() + third, area.top(), third, area.height()), Qt::white);
        painter.fillRect(QRectF(area.left() + 2 * third, area.top(), third, area.height()),
            QColor(0xED, 0x29, 0x39));
    } else if (code == QLatin1String("es")) {
        // The middle band takes two quarters of the height: in an area 40 high it runs from 10 to
        // 30.
        const qreal quarter = area.height() / 4;
        painter.fillRect(area, QColor(0xAA, 0x15, 0x1B));
        painter.fillRect(QRectF(area.left(), area.top() + quarter, area.width(), 2 * quarter),
            QColor(0xF1, 0xBF, 0x00));
    } else {
        // Thirteen stripes on a white ground: the even rows 0 to 12 make seven red ones. In an
        // area 26 high a stripe is 2 and the blue corner, seven stripes deep, is 14.
        const qreal stripe = area.height() / 13;
        painter.fillRect(area, Qt::white);
        for (int row = 0; row < 13; row += 2)
            painter.fillRect(
                QRectF(area.left(), area.top() + row * stripe, area.width(), stripe), red);
        painter.fillRect(QRectF(area.left(), area.top(), area.width() * 0.4, stripe * 7), blue);
    }
    painter.setPen(QPen(QColor(0, 0, 0, 60), 1));
    painter.setBrush(Qt::NoBrush);
    // Moved in by half a pixel so that the line, 1 wide, stays inside the area instead of
    // straddling its edge.
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
}

QPixmap FlagPainter::pixmap(const QString& code, const QSize& size, qreal devicePixelRatio)
{
    // Size in device pixels, 21 x 14 becoming 42 x 28 at a ratio of 2; with the ratio set on the
    // pixmap, paint still works in logical units.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, code, QRectF(QPointF(0, 0), size));
    return pixmap;
}
