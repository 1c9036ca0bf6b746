#include "config/themes/focus_ring_style.h"

#include "data/models/readable_ink.h"

#include <QPainter>
#include <QStyleOptionToolButton>

FocusRingStyle::FocusRingStyle()
    : QProxyStyle(QStringLiteral("Fusion"))
{ }

void FocusRingStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
    QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control != CC_ToolButton || !(option->state & State_HasFocus))
        return;
    const QColor highlight = option->palette.color(QPalette::Highlight);
    const QRectF area(option->rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    // The outer band in the look's colour, made to read on the window; the inner band in black
    // or white, which reads on the look's colour where the button stands on it or is filled
    // with it.
    painter->setPen(QPen(ringColour(option->palette.color(QPalette::Window), highlight), 2));
    painter->drawRoundedRect(area.adjusted(1, 1, -1, -1), 3, 3);
    painter->setPen(QPen(ReadableInk::on(highlight, highlight), 1));
    painter->drawRoundedRect(area.adjusted(2.5, 2.5, -2.5, -2.5), 2, 2);
    painter->restore();
}

QColor FocusRingStyle::ringColour(const QColor& background, const QColor& highlight)
{
    return ReadableInk::toward(background, highlight);
}
