/*
 * Draws icons by stroking vector paths. billingGlyphPath() gives the lines of a glyph in grid
 * units, and icon() scales them onto a transparent pixmap with twice the asked size in pixels,
 * then marks it with a device pixel ratio of 2 so that it stays sharp on dense screens. Nothing is
 * filled, so open strokes and closed outlines can share one path.
 */
#include "presentation/widgets/record_tabs/billing/billing_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPainterPath billingGlyphPath(BillingIcons::Glyph glyph)
{
    using Glyph = BillingIcons::Glyph;
    QPainterPath path;
    switch (glyph) {
    case Glyph::add:
        path.moveTo(12, 5);
        path.lineTo(12, 19);
        // A new moveTo lifts the pen; the two bars stay separate strokes.
        path.moveTo(5, 12);
        path.lineTo(19, 12);
        break;
    case Glyph::edit:
        path.moveTo(4, 20);
        path.lineTo(5, 15);
        path.lineTo(16, 4);
        path.lineTo(20, 8);
        path.lineTo(9, 19);
        path.closeSubpath();
        path.moveTo(13, 7);
        path.lineTo(17, 11);
        break;
    case Glyph::refresh:
        // Puts the pen at the arc's start, as arcTo would otherwise draw a line to it from the
        // origin. Angles run counterclockwise from three o'clock, so 300 degrees from 60 leave a
        // gap between 0 and 60.
        path.arcMoveTo(5, 5, 14, 14, 60);
        path.arcTo(5, 5, 14, 14, 60, 300);
        path.moveTo(15, 3);
        path.lineTo(16, 6.5);
        path.lineTo(12.5, 7.5);
        break;
    case Glyph::filter:
        path.moveTo(4, 5);
        path.lineTo(20, 5);
        path.lineTo(14, 12);
        path.lineTo(14, 19);
        path.lineTo(10, 17);
        path.lineTo(10, 12);
        path.closeSubpath();
        break;
    case Glyph::receipt:
        path.moveTo(6, 3);
        path.lineTo(18, 3);
        path.lineTo(18, 21);
        path.lineTo(16, 19.5);
        path.lineTo(14, 21);
        path.lineTo(12, 19.5);
        path.lineTo(10, 21);
        path.lineTo(8, 19.5);
        path.lineTo(6, 21);
        path.closeSubpath();
        for (int y : { 8, 12, 16 }) {
            path.moveTo(9, y);
            path.lineTo(15, y);
        }
        break;
    case Glyph::quote:
        path.moveTo(6, 3);
        path.lineTo(14, 3);
        path.lineTo(18, 7);
        path.lineTo(18, 21);
        path.lineTo(6, 21);
        path.closeSubpath();
        for (int y : { 10, 14, 18 }) {
            path.moveTo(9, y);
            path.lineTo(15, y);
        }
        break;
    case Glyph::attach:
        path.moveTo(16, 7);
        path.lineTo(16, 17);
        // Starts at (16, 17), where the line above ended, and the negative sweep runs clockwise
        // through the bottom to (8, 17). The two arcs below turn the same way, which winds the
        // wire inwards.
        path.arcTo(8, 13, 8, 8, 0, -180);
        path.lineTo(8, 6);
        path.arcTo(8, 2, 6, 6, 180, -180);
        path.lineTo(14, 16);
        path.arcTo(10, 14, 4, 4, 0, -180);
        path.lineTo(10, 7);
        break;
    }
    return path;
}

} // namespace

QIcon BillingIcons::icon(Glyph glyph, const QColor& color, int size)
{
    QPixmap pixmap(size * 2, size * 2);
    // A new pixmap has undefined content until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // For size 24 the factor is 2 on a pixmap of 48 pixels, so grid point (12, 5) lands on (24,
    // 10). The pen is scaled too: its width of 2 is in grid units.
    painter.scale(size * 2 / 24.0, size * 2 / 24.0);
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(billingGlyphPath(glyph));
    // Painting ends here, before the pixmap is changed and copied into the icon.
    painter.end();
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}
