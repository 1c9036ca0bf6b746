#include "presentation/pages/admin/template_card_marks.h"

#include "config/themes/fixed_palette.h"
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
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(0, 0, size, size);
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
