#include "presentation/pages/admin/template_card_marks.h"

#include "config/themes/fixed_palette.h"
#include "data/models/readable_ink.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/ink_keeper.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace TemplateCardMarks {

QLabel* dot(const QColor& color, QWidget* parent, int size)
{
    QPixmap disc(size, size);
    disc.fill(Qt::transparent);
    QPainter painter(&disc);
    painter.setRenderHint(QPainter::Antialiasing);
    // A ring that stands out from the colour itself, so that a colour close to what lies under
    // the mark (white on a light table, a dark brown on a dark one) still shows as a disc.
    const QColor dark(0x42, 0x42, 0x42);
    const QColor pale(0xe0, 0xe0, 0xe0);
    const bool onDark
        = ReadableInk::contrastRatio(color, dark) >= ReadableInk::contrastRatio(color, pale);
    painter.setPen(QPen(onDark ? dark : pale, 1.5));
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0.75, 0.75, size - 1.5, size - 1.5));
    painter.end();
    auto* label = new QLabel(parent);
    label->setPixmap(disc);
    return label;
}

QLabel* star(const QString& toolTip, QWidget* parent)
{
    auto* label = new QLabel(parent);
    InkKeeper::keepGlyph(
        label, AppIcon::Glyph::star, LookInk::readableOf(FixedPalette::amber()), 18);
    label->setToolTip(toolTip);
    label->setAccessibleName(toolTip);
    return label;
}

} // namespace TemplateCardMarks
