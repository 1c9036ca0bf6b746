/*
 * Paints a rounded, coloured background and lets QLabel draw its text over it, in an ink matched
 * to that colour.
 */
#include "presentation/widgets/toast_bar.h"

#include "utils/helper.h"

#include <QPainter>

ToastBar::ToastBar(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setContentsMargins(12, 12, 12, 12);
}

void ToastBar::setBackground(const QColor& background)
{
    m_background = background;
    QPalette ink = palette();
    ink.setColor(QPalette::WindowText, Helper::adaptiveTextColor(background));
    setPalette(ink);
    update();
}

void ToastBar::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before QLabel opens its own, because a widget can have
        // only one active painter at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_background);
        painter.drawRoundedRect(rect(), 8, 8);
    }
    QLabel::paintEvent(event);
}
