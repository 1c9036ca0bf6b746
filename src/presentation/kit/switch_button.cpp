#include "presentation/kit/switch_button.h"

#include <QPainter>
#include <QPen>

SwitchButton::SwitchButton(const QColor& onColor, QWidget* parent)
    : QAbstractButton(parent)
    , m_onColor(onColor)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void SwitchButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(2, 4, -2, -4);
    QColor trackColor = isChecked() ? m_onColor : palette().color(QPalette::Mid);
    trackColor.setAlpha(120);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal diameter = height() - 2.0;
    const qreal left = isChecked() ? width() - diameter - 1 : 1;
    painter.setBrush(isChecked() ? m_onColor : palette().color(QPalette::Light));
    painter.drawEllipse(QRectF(left, 1, diameter, diameter));
    // Reached with the keyboard, the switch shows where the focus is.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        const QRectF ring = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.drawRoundedRect(ring, ring.height() / 2, ring.height() / 2);
    }
}
