/*
 * Draws the application's icons with QPainter. Each glyph function works in a square of 24 by 24
 * units and in one colour; pixmap() scales that square to the wanted size and finds the function
 * in a table indexed by the glyph's value. icon() and symbol() keep what they have drawn in static
 * hashes, keyed by number, colour and size. symbol() draws characters of a font, except for two
 * symbols that it passes on to icon(). As pixmaps are involved, the Qt application object has to
 * exist first.
 */
#include "presentation/kit/app_icon.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace {
using Glyph = AppIcon::Glyph;

// Pen and brush stay set on the painter, so a glyph that mixes outlines and solid parts switches
// between this and fillOnly() before each kind. The width is in glyph units and scales with the
// icon: 2.0 becomes 4 at size 48. Round caps and joins let separately drawn lines meet without
// notches.
void strokeOnly(QPainter& p, const QColor& color, qreal width = 2.0)
{
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

// Dropping the pen keeps a solid shape at its exact size; a pen left over from an outline would
// widen it by half its width on each side.
void fillOnly(QPainter& p, const QColor& color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
}

void drawGear(QPainter& p, const QColor& color)
{
    QPainterPath gear;
    constexpr int teeth = 8;
    // Sixteen steps of 22.5 degrees alternate between tooth (radius 10) and gap (7.5), each adding
    // the two ends of its edge, 11.25 degrees to either side. Step 0 ends at 11.25 degrees on
    // radius 10 and step 1 begins at the same angle on 7.5, so the line between them is the
    // straight flank of a tooth.
    for (int i = 0; i < teeth * 2; ++i) {
        const double angle = i * M_PI / teeth;
        const double radius = (i % 2 == 0) ? 10.0 : 7.5;
        const QPointF point(
            12 + radius * std::cos(angle - M_PI / 16), 12 + radius * std::sin(angle - M_PI / 16));
        const QPointF next(
            12 + radius * std::cos(angle + M_PI / 16), 12 + radius * std::sin(angle + M_PI / 16));
        if (i == 0)
            gear.moveTo(point);
        else
            gear.lineTo(point);
        gear.lineTo(next);
    }
    gear.closeSubpath();
    gear.addEllipse(QPointF(12, 12), 3.2, 3.2);
    // A point in the inner circle lies inside two outlines, and the odd-even rule leaves it empty:
    // that makes the hole.
    gear.setFillRule(Qt::OddEvenFill);
    fillOnly(p, color);
    p.drawPath(gear);
}

void drawPdf(QPainter& p, const QColor& color)
{
    QPainterPath page;
    page.moveTo(5, 2.5);
    page.lineTo(14.5, 2.5);
    page.lineTo(19.5, 7.5);
    page.lineTo(19.5, 21.5);
    page.lineTo(5, 21.5);
    page.closeSubpath();
    strokeOnly(p, color, 1.6);
    p.drawPath(page);
    // Starts and ends on the corners of the page's slanted cut, which turns the cut into a fold.
    p.drawPolyline(QPolygonF({ QPointF(14.5, 2.5), QPointF(14.5, 7.5), QPointF(19.5, 7.5) }));
    // The band runs past the page's left edge so that the letters stay legible when small.
    fillOnly(p, color);
    p.drawRoundedRect(QRectF(2, 11, 16, 7.5), 1, 1);
    QFont font(QStringLiteral("Open Sans"));
    font.setPixelSize(7);
    font.setBold(true);
    p.setFont(font);
    // The letters are erased from the band, so the background shows through them. The black pen
    // set next only supplies coverage; its colour never appears.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(Qt::black);
    p.drawText(QRectF(2, 11, 16, 7.5), Qt::AlignCenter, QStringLiteral("PDF"));
    // Back to normal painting, as the mode would otherwise erase whatever is drawn next with this
    // painter.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void drawMenu(QPainter& p, const QColor& c)
{
    fillOnly(p, c);
    // Bars two units high with gaps of three, running from 6 to 18 and so centred on 12.
    for (const int y : { 6, 11, 16 })
        p.drawRect(QRectF(3, y, 18, 2));
}

void drawDashboard(QPainter& p, const QColor& c)
{
    // Four tiles between 3 and 21 with gaps of two units; the tall and the short tile swap places
    // from one column to the other.
    fillOnly(p, c);
    p.drawRect(QRectF(3, 3, 8, 10));
    p.drawRect(QRectF(13, 3, 8, 6));
    p.drawRect(QRectF(13, 11, 8, 10));
    p.drawRect(QRectF(3, 15, 8, 6));
}

void drawCalendarMonth(QPainter& p, const QColor& c)
{
    strokeOnly(p, c);
    p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2, 2);
    p.drawLine(QPointF(8, 2.5), QPointF(8, 6.5));
    p.drawLine(QPointF(16, 2.5), QPointF(16, 6.5));
    // The outline comes first with the pen; the header band and the six day cells are then solid.
    fillOnly(p, c);
    p.drawRect(QRectF(3.5, 8.5, 17, 2));
    for (const double y : { 13.0, 17.0 })
        for (const double x : { 6.5, 10.5, 14.5 })
            p.drawRect(QRectF(x, y, 2.5, 2));
}

void drawAdminPanel(QPainter& p, const QColor& c)
{
    QPainterPath shield;
    shield.moveTo(12, 2.5);
    shield.lineTo(20, 5.5);
    // The right side runs down to the tip and the next curve climbs back as its mirror about x =
    // 12: 20 pairs with 4, and 17 with 7. Move both together to keep the shield even.
    shield.cubicTo(20, 13, 17, 18.5, 12, 21.5);
    shield.cubicTo(7, 18.5, 4, 13, 4, 5.5);
    shield.closeSubpath();
    strokeOnly(p, c);
    p.drawPath(shield);
    p.drawLine(QPointF(8.5, 12), QPointF(11, 14.5));
    p.drawLine(QPointF(11, 14.5), QPointF(15.5, 9.5));
}

void drawPerson(QPainter& p, const QColor& c)
{
    strokeOnly(p, c);
    p.drawEllipse(QPointF(12, 8), 3.8, 3.8);
    p.drawRoundedRect(QRectF(4.5, 15, 15, 5.5), 2.5, 2.5);
}

void drawInventory(QPainter& p, const QColor& c)
{
    strokeOnly(p, c);
    p.drawRect(QRectF(3, 4, 18, 5));
    p.drawRect(QRectF(4.5, 9, 15, 11.5));
    p.drawLine(QPointF(9.5, 13), QPointF(14.5, 13));
}

void drawBusiness(QPainter& p, const QColor& c)
{
    strokeOnly(p, c);
    p.drawRect(QRectF(3, 4, 10, 17));
    p.drawRect(QRectF(13, 9, 8, 12));
    // Six windows in the tall block, then two in the low one, placed singly because their rows do
    // not line up with the others.
    fillOnly(p, c);
    for (const double y : { 7.0, 11.0, 15.0 })
        for (const double x : { 5.5, 9.0 })
            p.drawRect(QRectF(x, y, 2, 2));
    p.drawRect(QRectF(15.5, 12, 2, 2));
    p.drawRect(QRectF(15.5, 16, 2, 2));
}

void drawClose(QPainter& p, const QColor& c)
{
    strokeOnly(p, c, 2.4);
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

void drawArrowBack(QPainter& p, const QColor& c)
{
    strokeOnly(p, c, 2.4);
    // The shaft stops half a unit short of the tip at 4.5, so its round cap does not stick out
    // beyond the arrowhead.
    p.drawLine(QPointF(20, 12), QPointF(5, 12));
    p.drawLine(QPointF(11, 5.5), QPointF(4.5, 12));
    p.drawLine(QPointF(4.5, 12), QPointF(11, 18.5));
}

void drawNotifications(QPainter& p, const QColor& c)
{
    QPainterPath bell;
    bell.moveTo(5, 17.5);
    bell.lineTo(7, 15);
    bell.lineTo(7, 10.5);
    bell.cubicTo(7, 7, 9.2, 4.8, 12, 4.8);
    bell.cubicTo(14.8, 4.8, 17, 7, 17, 10.5);
    bell.lineTo(17, 15);
    bell.lineTo(19, 17.5);
    bell.closeSubpath();
    fillOnly(p, c);
    p.drawPath(bell);
    // The clapper begins at 18, half a unit below the bell's rim at 17.5, and so reads as a
    // separate part; the knob above reaches down to 5.5 and overlaps the dome that starts at 4.8.
    p.drawEllipse(QPointF(12, 20), 2, 2);
    p.drawRect(QRectF(11, 2.5, 2, 3));
}

void drawTranslate(QPainter& p, const QColor& c)
{
    strokeOnly(p, c, 1.8);
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawEllipse(QPointF(12, 12), 4, 9);
    p.drawLine(QPointF(3, 12), QPointF(21, 12));
    // The parallels end just inside the circle, which at this height begins near x = 4.2, so their
    // caps merge with its outline.
    p.drawLine(QPointF(4.5, 7.5), QPointF(19.5, 7.5));
    p.drawLine(QPointF(4.5, 16.5), QPointF(19.5, 16.5));
}

void drawPower(QPainter& p, const QColor& c)
{
    strokeOnly(p, c, 2.4);
    // drawArc() counts in sixteenths of a degree, anticlockwise from three o'clock. From 125
    // degrees a sweep of 290 ends at 415, that is 55, leaving a gap of 70 degrees centred on the
    // top for the bar drawn next.
    p.drawArc(QRectF(4.5, 5, 15, 15), 125 * 16, 290 * 16);
    p.drawLine(QPointF(12, 3), QPointF(12, 12));
}

void drawInfo(QPainter& p, const QColor& c)
{
    strokeOnly(p, c);
    p.drawEllipse(QPointF(12, 12), 9, 9);
    fillOnly(p, c);
    p.drawRect(QRectF(11, 10.5, 2, 6.5));
    p.drawEllipse(QPointF(12, 7.8), 1.2, 1.2);
}

void drawLogout(QPainter& p, const QColor& c)
{
    strokeOnly(p, c);
    p.drawLine(QPointF(11, 4), QPointF(5, 4));
    p.drawLine(QPointF(5, 4), QPointF(5, 20));
    p.drawLine(QPointF(5, 20), QPointF(11, 20));
    p.drawLine(QPointF(10, 12), QPointF(20, 12));
    p.drawLine(QPointF(16, 8), QPointF(20, 12));
    p.drawLine(QPointF(20, 12), QPointF(16, 16));
}

void drawWarning(QPainter& p, const QColor& c)
{
    QPainterPath triangle;
    triangle.moveTo(12, 2.5);
    triangle.lineTo(22.5, 21);
    triangle.lineTo(1.5, 21);
    triangle.closeSubpath();
    triangle.addRect(QRectF(11, 9, 2, 6.5));
    triangle.addRect(QRectF(11, 17, 2, 2));
    // The bar and the dot lie inside the triangle, so the odd-even rule leaves them open and the
    // background shows through, with no erasing needed.
    triangle.setFillRule(Qt::OddEvenFill);
    fillOnly(p, c);
    p.drawPath(triangle);
}

void drawCheckCircle(QPainter& p, const QColor& c)
{
    QPainterPath disc;
    disc.addEllipse(QPointF(12, 12), 10, 10);
    fillOnly(p, c);
    p.drawPath(disc);
    // The tick is erased out of the disc, so the colour of its pen does not matter. The mode stays
    // set on return: this must remain the last drawing on the painter, which pixmap() opens anew
    // for each glyph.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    strokeOnly(p, Qt::black, 2.4);
    p.drawLine(QPointF(7, 12.5), QPointF(10.5, 16));
    p.drawLine(QPointF(10.5, 16), QPointF(17, 8.5));
}

void drawLightMode(QPainter& p, const QColor& c)
{
    fillOnly(p, c);
    p.drawEllipse(QPointF(12, 12), 4.5, 4.5);
    strokeOnly(p, c);
    // Eight rays at steps of 45 degrees, each from 7.5 to 10 units off the centre, clear of the
    // disc that ends at 4.5.
    for (int ray = 0; ray < 8; ++ray) {
        const double angle = ray * M_PI / 4;
        const QPointF direction(std::cos(angle), std::sin(angle));
        p.drawLine(QPointF(12, 12) + direction * 7.5, QPointF(12, 12) + direction * 10);
    }
}

void drawSearch(QPainter& p, const QColor& c)
{
    strokeOnly(p, c, 2.2);
    p.drawEllipse(QPointF(10, 10), 6, 6);
    // The handle starts about 6.4 units from the lens's centre, within the thickness of its ring
    // of radius 6, so the two join.
    p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
}

void drawChevronLeft(QPainter& p, const QColor& c)
{
    strokeOnly(p, c, 2.4);
    p.drawLine(QPointF(15, 5), QPointF(8, 12));
    p.drawLine(QPointF(8, 12), QPointF(15, 19));
}

// The mirror of drawChevronLeft() about x = 12: 15 becomes 9 and 8 becomes 16. Change both
// together.
void drawChevronRight(QPainter& p, const QColor& c)
{
    strokeOnly(p, c, 2.4);
    p.drawLine(QPointF(9, 5), QPointF(16, 12));
    p.drawLine(QPointF(16, 12), QPointF(9, 19));
}

void drawFolderOpen(QPainter& p, const QColor& c)
{
    QPainterPath folder;
    folder.moveTo(3, 19);
    folder.lineTo(3, 5);
    folder.lineTo(9, 5);
    folder.lineTo(11, 7);
    folder.lineTo(19, 7);
    // The back of the folder is left open here: its last point lies on the top edge of the front
    // panel, which closes the shape.
    folder.lineTo(19, 10);
    strokeOnly(p, c);
    p.drawPath(folder);
    QPainterPath front;
    front.moveTo(3, 19);
    front.lineTo(6.5, 10);
    front.lineTo(22, 10);
    front.lineTo(18.5, 19);
    front.closeSubpath();
    p.drawPath(front);
}

void drawSchedule(QPainter& p, const QColor& c)
{
    strokeOnly(p, c);
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawLine(QPointF(12, 12), QPointF(12, 6.5));
    p.drawLine(QPointF(12, 12), QPointF(16, 14));
}

void drawDeleteBin(QPainter& p, const QColor& c)
{
    strokeOnly(p, c);
    p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
    p.drawLine(QPointF(9.5, 6.5), QPointF(10, 3.5));
    p.drawLine(QPointF(10, 3.5), QPointF(14, 3.5));
    p.drawLine(QPointF(14, 3.5), QPointF(14.5, 6.5));
    p.drawLine(QPointF(6, 6.5), QPointF(7, 20.5));
    p.drawLine(QPointF(7, 20.5), QPointF(17, 20.5));
    p.drawLine(QPointF(17, 20.5), QPointF(18, 6.5));
    p.drawLine(QPointF(10, 10), QPointF(10, 17));
    p.drawLine(QPointF(14, 10), QPointF(14, 17));
}

void drawImage(QPainter& p, const QColor& c)
{
    strokeOnly(p, c);
    p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
    p.drawEllipse(QPointF(8.5, 9.5), 1.8, 1.8);
    p.drawPolyline(QPolygonF({ QPointF(3.5, 18), QPointF(9, 13), QPointF(12.5, 16),
        QPointF(16, 11.5), QPointF(20.5, 17) }));
}

void drawFile(QPainter& p, const QColor& c)
{
    strokeOnly(p, c);
    p.drawPolygon(QPolygonF({ QPointF(5.5, 2.5), QPointF(14, 2.5), QPointF(19, 7.5),
        QPointF(19, 21.5), QPointF(5.5, 21.5) }));
    // Runs between the two ends of the sheet's slanted corner, so it has to move with the points
    // above.
    p.drawPolyline(QPolygonF({ QPointF(14, 2.5), QPointF(14, 7.5), QPointF(19, 7.5) }));
}

void drawEvent(QPainter& p, const QColor& c)
{
    strokeOnly(p, c);
    p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 1.5, 1.5);
    p.drawLine(QPointF(3.5, 9.5), QPointF(20.5, 9.5));
    p.drawLine(QPointF(8, 3), QPointF(8, 6.5));
    p.drawLine(QPointF(16, 3), QPointF(16, 6.5));
    fillOnly(p, c);
    p.drawRect(QRectF(13, 13.5, 4, 4));
}

void drawAlarm(QPainter& p, const QColor& c)
{
    strokeOnly(p, c);
    p.drawPolygon(QPolygonF({ QPointF(12, 4), QPointF(16.5, 7), QPointF(17, 15), QPointF(19, 17.5),
        QPointF(5, 17.5), QPointF(7, 15), QPointF(7.5, 7) }));
    p.drawLine(QPointF(10.5, 20), QPointF(13.5, 20));
    p.drawLine(QPointF(3, 6), QPointF(5, 3.5));
    p.drawLine(QPointF(21, 6), QPointF(19, 3.5));
}

void drawListLines(QPainter& p, const QColor& c)
{
    strokeOnly(p, c);
    for (const qreal y : { 6.0, 12.0, 18.0 }) {
        p.drawLine(QPointF(8.5, y), QPointF(20.5, y));
        // A point takes the pen's shape: with a width of 2 and round caps it is a dot two units
        // across.
        p.drawPoint(QPointF(4.5, y));
    }
}

void drawPrint(QPainter& p, const QColor& c)
{
    strokeOnly(p, c);
    p.drawRect(QRectF(7, 3, 10, 5));
    p.drawRoundedRect(QRectF(3, 8, 18, 9), 1.5, 1.5);
    p.drawRect(QRectF(7, 13.5, 10, 7.5));
}

void drawHistory(QPainter& p, const QColor& c)
{
    strokeOnly(p, c);
    // The negative sweep runs clockwise: from 200 degrees, left and a little below the middle,
    // over the top to -110, that is 250. The gap of 50 degrees is at the lower left, and the
    // arrowhead drawn next sits at the arc's start.
    p.drawArc(QRectF(3.5, 3.5, 17, 17), 200 * 16, -310 * 16);
    p.drawPolyline(QPolygonF({ QPointF(2.5, 9), QPointF(4.2, 13.2), QPointF(8, 11) }));
    p.drawLine(QPointF(12, 12), QPointF(12, 7.5));
    p.drawLine(QPointF(12, 12), QPointF(15, 14));
}

void drawDarkMode(QPainter& p, const QColor& c)
{
    QPainterPath disc;
    disc.addEllipse(QPointF(12, 12), 8.5, 8.5);
    QPainterPath bite;
    bite.addEllipse(QPointF(16.5, 8), 7, 7);
    fillOnly(p, c);
    // The crescent is what remains of the disc once a circle shifted to the upper right is cut
    // away. As it is a shape of its own, nothing has to be erased.
    p.drawPath(disc.subtracted(bite));
}

void drawEdit(QPainter& p, const QColor& c)
{
    strokeOnly(p, c);
    QPainterPath pencil;
    pencil.moveTo(4, 20);
    pencil.lineTo(5, 15.5);
    pencil.lineTo(15.5, 5);
    pencil.lineTo(19, 8.5);
    pencil.lineTo(8.5, 19);
    pencil.closeSubpath();
    p.drawPath(pencil);
    p.drawLine(QPointF(13.5, 7), QPointF(17, 10.5));
}

void drawRestore(QPainter& p, const QColor& c)
{
    strokeOnly(p, c);
    // From 100 degrees anticlockwise by 300 to 400, that is 40, so the opening lies just right of
    // the top. The arc starts near (10.7, 4.6), where the arrowhead has its middle point.
    p.drawArc(QRectF(4.5, 4.5, 15, 15), 100 * 16, 300 * 16);
    QPainterPath head;
    head.moveTo(6.5, 3.5);
    head.lineTo(10.5, 5);
    head.lineTo(7.5, 8.5);
    p.drawPath(head);
}

void drawLock(QPainter& p, const QColor& c)
{
    strokeOnly(p, c);
    p.drawRoundedRect(QRectF(5, 10.5, 14, 10), 1.5, 1.5);
    // The upper half of an ellipse centred at y = 9; the two short lines after it carry its ends
    // down to the body's top edge at 10.5.
    p.drawArc(QRectF(8, 4, 8, 10), 0, 180 * 16);
    p.drawLine(QPointF(8, 9), QPointF(8, 10.5));
    p.drawLine(QPointF(16, 9), QPointF(16, 10.5));
    p.drawLine(QPointF(12, 14.5), QPointF(12, 16.5));
}

void drawAdd(QPainter& p, const QColor& c)
{
    strokeOnly(p, c, 2.4);
    p.drawLine(QPointF(12, 5), QPointF(12, 19));
    p.drawLine(QPointF(5, 12), QPointF(19, 12));
}

void drawEye(QPainter& p, const QColor& c, bool crossed)
{
    strokeOnly(p, c);
    QPainterPath eye;
    eye.moveTo(2.5, 12);
    // The curve only goes halfway to its control point: the lids reach y = 7.25 and 16.75, not 2.5
    // and 21.5. The eye is therefore 9.5 units high, with room for the iris of radius 3.
    eye.quadTo(12, 2.5, 21.5, 12);
    eye.quadTo(12, 21.5, 2.5, 12);
    p.drawPath(eye);
    p.drawEllipse(QPointF(12, 12), 3, 3);
    if (crossed)
        p.drawLine(QPointF(4, 20), QPointF(20, 4));
}

void drawVisibility(QPainter& p, const QColor& c)
{
    drawEye(p, c, false);
}

void drawVisibilityOff(QPainter& p, const QColor& c)
{
    drawEye(p, c, true);
}

void drawStarShape(QPainter& p, const QColor& c, bool filled)
{
    QPolygonF star;
    for (int point = 0; point < 10; ++point) {
        const qreal radius = point % 2 == 0 ? 10.0 : 4.2;
        // Ten points 36 degrees apart alternate between the tips and the inner corners. Since y
        // grows downwards, -90 degrees puts the first tip at the top, at (12, 2.6). The centre
        // sits at 12.6 because the two lower tips reach only about 8.1 units below it.
        const qreal angle = (point * 36.0 - 90.0) * 3.14159265358979 / 180.0;
        star << QPointF(12 + radius * std::cos(angle), 12.6 + radius * std::sin(angle));
    }
    if (filled)
        fillOnly(p, c);
    else
        strokeOnly(p, c, 1.6);
    p.drawPolygon(star);
}

void drawStar(QPainter& p, const QColor& c)
{
    drawStarShape(p, c, true);
}

void drawStarOutline(QPainter& p, const QColor& c)
{
    drawStarShape(p, c, false);
}

void drawRefresh(QPainter& p, const QColor& c)
{
    strokeOnly(p, c);
    QPainterPath arrow;
    // Moves to the arc's start without drawing, so no stray line leads there. QPainterPath takes
    // whole degrees, unlike drawArc(): from 60 the arc sweeps 300 round to 360, leaving the upper
    // right open beside the arrowhead.
    arrow.arcMoveTo(5, 5, 14, 14, 60);
    arrow.arcTo(5, 5, 14, 14, 60, 300);
    arrow.moveTo(15, 3);
    arrow.lineTo(16, 6.5);
    arrow.lineTo(12.5, 7.5);
    p.drawPath(arrow);
}

void drawFilter(QPainter& p, const QColor& c)
{
    strokeOnly(p, c);
    QPainterPath funnel;
    funnel.moveTo(4, 5);
    funnel.lineTo(20, 5);
    funnel.lineTo(14, 12);
    funnel.lineTo(14, 19);
    funnel.lineTo(10, 17);
    funnel.lineTo(10, 12);
    funnel.closeSubpath();
    p.drawPath(funnel);
}

void drawReceipt(QPainter& p, const QColor& c)
{
    strokeOnly(p, c);
    QPainterPath paper;
    paper.moveTo(6, 3);
    paper.lineTo(18, 3);
    paper.lineTo(18, 21);
    // Cuts the torn edge from right to left: (16, 19.5), (14, 21), (12, 19.5) and so on to (6,
    // 21). The last step lands under the left edge, which closing the path then draws.
    for (int step = 0; step < 6; ++step)
        paper.lineTo(16 - 2 * step, step % 2 == 0 ? 19.5 : 21);
    paper.closeSubpath();
    for (int y : { 8, 12, 16 }) {
        paper.moveTo(9, y);
        paper.lineTo(15, y);
    }
    p.drawPath(paper);
}

void drawQuote(QPainter& p, const QColor& c)
{
    strokeOnly(p, c);
    QPainterPath page;
    page.moveTo(6, 3);
    page.lineTo(14, 3);
    page.lineTo(18, 7);
    page.lineTo(18, 21);
    page.lineTo(6, 21);
    // Closed before the ruled lines are added, as closing later would join the last line's own
    // ends instead of the page's.
    page.closeSubpath();
    for (int y : { 10, 14, 18 }) {
        page.moveTo(9, y);
        page.lineTo(15, y);
    }
    p.drawPath(page);
}

void drawAttach(QPainter& p, const QColor& c)
{
    strokeOnly(p, c);
    QPainterPath clip;
    clip.moveTo(16, 7);
    clip.lineTo(16, 17);
    // Each arc begins where the wire has arrived and turns by half a circle. This one goes from
    // (16, 17) through the bottom at (12, 21) to (8, 17); the next turns over the top, and the
    // third makes the smaller inner bend.
    clip.arcTo(8, 13, 8, 8, 0, -180);
    clip.lineTo(8, 6);
    clip.arcTo(8, 2, 6, 6, 180, -180);
    clip.lineTo(14, 16);
    clip.arcTo(10, 14, 4, 4, 0, -180);
    clip.lineTo(10, 7);
    p.drawPath(clip);
}

void drawSave(QPainter& p, const QColor& c)
{
    strokeOnly(p, c);
    p.drawPolygon(QPolygonF({ QPointF(3.5, 3.5), QPointF(17, 3.5), QPointF(20.5, 7),
        QPointF(20.5, 20.5), QPointF(3.5, 20.5) }));
    // The upper box shares the disk's top edge at 3.5 and the lower one its bottom edge at 20.5,
    // so both look set into the body.
    p.drawRect(QRectF(7.5, 3.5, 8, 5));
    p.drawRect(QRectF(7, 13, 10, 7.5));
}

using GlyphDrawing = void (*)(QPainter&, const QColor&);

struct GlyphEntry
{
    // Read only by the compile-time check below; drawing uses the row's position alone.
    Glyph glyph;
    GlyphDrawing draw;
};

// Each glyph's drawing, in the order of AppIcon::Glyph so that a glyph's value is its row.
constexpr GlyphEntry glyphDrawings[] = {
    { Glyph::menu, drawMenu },
    { Glyph::dashboard, drawDashboard },
    { Glyph::calendarMonth, drawCalendarMonth },
    { Glyph::settings, drawGear },
    { Glyph::adminPanel, drawAdminPanel },
    { Glyph::person, drawPerson },
    { Glyph::inventory, drawInventory },
    { Glyph::business, drawBusiness },
    { Glyph::close, drawClose },
    { Glyph::arrowBack, drawArrowBack },
    { Glyph::notifications, drawNotifications },
    { Glyph::translate, drawTranslate },
    { Glyph::power, drawPower },
    { Glyph::info, drawInfo },
    { Glyph::logout, drawLogout },
    { Glyph::warning, drawWarning },
    { Glyph::checkCircle, drawCheckCircle },
    { Glyph::lightMode, drawLightMode },
    { Glyph::darkMode, drawDarkMode },
    { Glyph::search, drawSearch },
    { Glyph::chevronLeft, drawChevronLeft },
    { Glyph::chevronRight, drawChevronRight },
    { Glyph::folderOpen, drawFolderOpen },
    { Glyph::schedule, drawSchedule },
    { Glyph::pdf, drawPdf },
    { Glyph::deleteBin, drawDeleteBin },
    { Glyph::edit, drawEdit },
    { Glyph::restore, drawRestore },
    { Glyph::lock, drawLock },
    { Glyph::add, drawAdd },
    { Glyph::visibility, drawVisibility },
    { Glyph::visibilityOff, drawVisibilityOff },
    { Glyph::image, drawImage },
    { Glyph::file, drawFile },
    { Glyph::event, drawEvent },
    { Glyph::alarm, drawAlarm },
    { Glyph::listLines, drawListLines },
    { Glyph::print, drawPrint },
    { Glyph::history, drawHistory },
    { Glyph::star, drawStar },
    { Glyph::starOutline, drawStarOutline },
    { Glyph::refresh, drawRefresh },
    { Glyph::filter, drawFilter },
    { Glyph::receipt, drawReceipt },
    { Glyph::quote, drawQuote },
    { Glyph::attach, drawAttach },
    { Glyph::save, drawSave },
};

// Row 0 must hold the glyph of value 0, row 1 that of value 1, and so on, so a swapped or skipped
// row stops the build. The count is measured against save, which therefore has to remain the last
// glyph: one added after it needs this line changed as well.
constexpr bool rowsFollowGlyphs()
{
    int row = 0;
    for (const GlyphEntry& entry : glyphDrawings)
        if (static_cast<int>(entry.glyph) != row++)
            return false;
    return row == static_cast<int>(Glyph::save) + 1;
}
static_assert(rowsFollowGlyphs(), "one row for each glyph, in the glyphs' order");

void drawGlyph(QPainter& p, Glyph glyph, const QColor& c)
{
    // The value is used as an index without a range check, so it has to be one of the enum's
    // glyphs.
    glyphDrawings[static_cast<int>(glyph)].draw(p, c);
}
} // namespace

QPixmap AppIcon::pixmap(Glyph glyph, int size, const QColor& color, qreal devicePixelRatio)
{
    // The size is in logical units and the pixmap in device pixels: size 18 at ratio 1.5 gives 27
    // pixels. At least one pixel is kept, because a painter cannot open on an empty pixmap.
    const int pixels = qMax(1, qRound(size * devicePixelRatio));
    QPixmap pixmap(pixels, pixels);
    // Set before the painter opens, so that it works in logical units and the scale below depends
    // on the size alone: 18 / 24 = 0.75 at any ratio.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's content is undefined. The transparent fill also gives it the alpha channel
    // that the glyphs with erased parts rely on.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    drawGlyph(painter, glyph, color);
    return pixmap;
}

QIcon AppIcon::icon(Glyph glyph, const QColor& color, int size)
{
    // Views built again and again ask for the same few icons: each is drawn once and handed
    // back as the same icon, whose scaled pixmaps Qt caches under the icon's key.
    static QHash<QString, QIcon> drawn;
    // The colour is written with its alpha, so a translucent tint gets an entry of its own: glyph
    // 0 in opaque red at size 24 is "0/#ffff0000/24".
    const QString key = QStringLiteral("%1/%2/%3")
                            .arg(static_cast<int>(glyph))
                            .arg(color.name(QColor::HexArgb))
                            .arg(size);
    if (const auto found = drawn.constFind(key); found != drawn.constEnd())
        return *found;
    QIcon icon;
    // One drawing for plain screens and one with twice the pixels for dense ones; Qt picks the one
    // that suits the screen.
    icon.addPixmap(pixmap(glyph, size, color, 1.0));
    icon.addPixmap(pixmap(glyph, size, color, 2.0));
    drawn.insert(key, icon);
    return icon;
}

namespace {
QString symbolText(AppIcon::Symbol symbol)
{
    using Symbol = AppIcon::Symbol;
    switch (symbol) {
    case Symbol::person:
        return QStringLiteral("\u263A");
    case Symbol::people:
        return QStringLiteral("\u2687");
    case Symbol::locationPin:
        return QStringLiteral("\u2691");
    case Symbol::business:
        return QStringLiteral("\u2302");
    case Symbol::info:
        return QStringLiteral("\u2139");
    case Symbol::phone:
        return QStringLiteral("\u260E");
    case Symbol::inventory:
        return QStringLiteral("\u25A4");
    case Symbol::pencil:
        return QStringLiteral("\u270E");
    case Symbol::add:
        return QStringLiteral("+");
    case Symbol::refresh:
        return QStringLiteral("\u21BB");
    // These two have no character and fall through to the empty text; symbol() has already
    // answered them with line glyphs.
    case Symbol::pdf:
    case Symbol::deleteBin:
        break;
    case Symbol::restore:
        return QStringLiteral("\u21BA");
    case Symbol::check:
        return QStringLiteral("\u2714");
    case Symbol::starFilled:
        return QStringLiteral("\u2605");
    case Symbol::starOutline:
        return QStringLiteral("\u2606");
    case Symbol::eye:
        return QStringLiteral("\u25C9");
    }
    return {};
}
} // namespace

QIcon AppIcon::symbol(Symbol symbol, const QColor& color, int size)
{
    // Symbols that no symbol font draws recognisably are line glyphs.
    if (symbol == Symbol::pdf)
        return icon(Glyph::pdf, color, size);
    if (symbol == Symbol::deleteBin)
        return icon(Glyph::deleteBin, color, size);
    // Rows ask for the same few symbols again and again: each is drawn once.
    static QHash<QString, QIcon> drawn;
    // Built as in icon() but looked up in a separate hash, since a symbol and a glyph can have the
    // same number.
    const QString key = QStringLiteral("%1/%2/%3")
                            .arg(static_cast<int>(symbol))
                            .arg(color.name(QColor::HexArgb))
                            .arg(size);
    if (const auto found = drawn.constFind(key); found != drawn.constEnd())
        return *found;
    // Drawn once at double density: size 16 gives 32 pixels, while the coordinates below still run
    // from 0 to 16.
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    // Two units smaller than the square, to leave the character a margin. The size has to be above
    // 2, as Qt refuses a font of zero or negative pixels.
    font.setPixelSize(size - 2);
    font.setBold(symbol == Symbol::add);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, symbolText(symbol));
    // Closes the painter before the icon takes the pixmap, so that the finished image is what gets
    // shared.
    painter.end();
    const QIcon drawnIcon(pixmap);
    drawn.insert(key, drawnIcon);
    return drawnIcon;
}
