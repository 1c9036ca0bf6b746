/*
 * Paints a checkable button as a track with a round knob, entirely from the checked state, the
 * focus and the palette. The checked state itself is kept by QAbstractButton, and the outline
 * colour is worked out anew on each paint, so a changed palette needs no extra handling.
 */
#include "presentation/kit/switch_button.h"

#include "data/models/readable_ink.h"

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
    // Only the track's fill is translucent; the knob is later filled with the full colour.
    trackColor.setAlpha(120);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // At 40 by 22 the knob is 20 wide, with its left edge at 1 when off and at 40 - 20 - 1 = 19
    // when on.
    const qreal diameter = height() - 2.0;
    const qreal left = isChecked() ? width() - diameter - 1 : 1;
    // The outline reads at 3:1 or more on the background: an off switch of a light look is not
    // a white knob on a white panel.
    painter.setPen(QPen(outlineColor(palette()), 1));
    // The track is drawn a second time for its outline alone; with a brush still set, its fill
    // would be laid on twice.
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    painter.setBrush(isChecked() ? m_onColor : palette().color(QPalette::Light));
    // The half-pixel inset keeps the one-pixel outline inside the knob's box. The knob comes after
    // the track so that it covers the track's line.
    painter.drawEllipse(QRectF(left, 1, diameter, diameter).adjusted(0.5, 0.5, -0.5, -0.5));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(
            QRectF(rect()).adjusted(1, 1, -1, -1), height() / 2.0 - 1, height() / 2.0 - 1);
    }
}

QColor SwitchButton::outlineColor(const QPalette& palette)
{
    const QColor background = palette.color(QPalette::Window);
    const QColor ink = palette.color(QPalette::WindowText);
    // The faintest mix of ink into the background that still reads at 3:1.
    for (int step = 4; step < 10; ++step) {
        const double t = step / 10.0;
        const QColor mixed = QColor::fromRgbF(
            static_cast<float>(background.redF() + (ink.redF() - background.redF()) * t),
            static_cast<float>(background.greenF() + (ink.greenF() - background.greenF()) * t),
            static_cast<float>(background.blueF() + (ink.blueF() - background.blueF()) * t));
        // Tries 40 % to 90 % of ink in steps of 10 and asks for 3.2, a little above the 3:1 aimed
        // at. If no mix reaches it, the plain ink is the answer.
        if (ReadableInk::contrastRatio(mixed, background) >= 3.2)
            return mixed;
    }
    return ink;
}
