#include "presentation/kit/switch_button.h"

#include <QPainter>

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
}
