/*
 * Paints the raised disc of a confirmation and its icon with plain painter shapes. The constructor
 * derives the ink from the fill once and fixes the size; paintEvent then lays down the shadow and
 * the disc, and hands a centred square box to one of the two icon painters. These measure in
 * fractions of that box, so the icon follows the size of the disc.
 */
#include "presentation/widgets/shared/dialog_icon_disc.h"

#include "utils/helper.h"

#include <QPainter>
#include <QPainterPath>

DialogIconDisc::DialogIconDisc(Icon icon, const QColor& fill, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_fill(fill)
    , m_ink(Helper::adaptiveTextColor(fill))
{
    setFixedSize(sizeHint());
}

void DialogIconDisc::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // In the 72 by 72 widget this leaves a circle of 60, from 6 to 66 across and from 4 to 64
    // down. The wider margin below is room for the shadow.
    const QRectF disc = QRectF(rect()).adjusted(6, 4, -6, -8);
    // A soft shadow under the disc makes it stand above the card.
    painter.setPen(Qt::NoPen);
    // Four faint ellipses, the largest first, overlap so that the shadow darkens towards the disc.
    // The largest ends 8 pixels below the disc, at 72, exactly the widget's lower edge: a larger
    // offset would be cut off.
    for (int i = 4; i >= 1; --i) {
        painter.setBrush(QColor(0, 0, 0, 14));
        painter.drawEllipse(disc.translated(0, 2).adjusted(-i, -i + 2, i, i + 2));
    }
    painter.setBrush(m_fill);
    painter.drawEllipse(disc);

    // A disc of 60 gives a box of 33 by 33.
    const qreal side = disc.width() * 0.55;
    const QRectF box(disc.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    if (m_icon == Icon::deleteForever)
        paintDeleteForever(painter, box);
    else
        paintHelp(painter, box);
}

void DialogIconDisc::paintHelp(QPainter& painter, const QRectF& box) const
{
    QPen pen(m_ink, box.width() / 12);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen straddles the outline, so the circle is drawn in by half the pen's width to stay
    // within the box: 1.375 for a pen of 33 / 12 = 2.75.
    painter.drawEllipse(
        box.adjusted(pen.widthF() / 2, pen.widthF() / 2, -pen.widthF() / 2, -pen.widthF() / 2));
    QFont font = painter.font();
    font.setBold(true);
    // The size is cut to whole pixels: 33 * 0.6 = 19.8 gives 19.
    font.setPixelSize(static_cast<int>(box.height() * 0.6));
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
}

void DialogIconDisc::paintDeleteForever(QPainter& painter, const QRectF& box) const
{
    // The box is square, so its width serves for the vertical measures too.
    const qreal w = box.width();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_ink);
    // Lid and handle.
    painter.drawRect(QRectF(box.left() + w * 0.12, box.top() + w * 0.1, w * 0.76, w * 0.1));
    painter.drawRect(QRectF(box.left() + w * 0.38, box.top(), w * 0.24, w * 0.12));
    // Bin.
    QPainterPath bin;
    bin.addRoundedRect(
        QRectF(box.left() + w * 0.2, box.top() + w * 0.26, w * 0.6, w * 0.74), w * 0.06, w * 0.06);
    painter.drawPath(bin);
    // The cross, cut out of the bin in the disc's colour.
    QPen cross(m_fill, w * 0.09, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(cross);
    // The bin runs from 0.26 to 1.0 of the box, so 0.63 is its middle.
    const QPointF centre(box.center().x(), box.top() + w * 0.63);
    const qreal arm = w * 0.14;
    painter.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
    painter.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
}
