#include "presentation/widgets/record/section_divider.h"

#include "config/themes/fixed_palette.h"

#include <QWidget>

QWidget* newSectionDivider(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, FixedPalette::white(10));
    line->setPalette(palette);
    return line;
}
