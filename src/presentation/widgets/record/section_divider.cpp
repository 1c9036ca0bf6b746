/*
 * Makes a widget one pixel high that shows only its Window colour, so autoFillBackground must be
 * on to paint it.
 */
#include "presentation/widgets/record/section_divider.h"

#include "presentation/kit/ink_keeper.h"

#include <QWidget>

QWidget* newSectionDivider(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    InkKeeper::keepColour(line, QPalette::Window,
        [](const QPalette& palette) { return LookInk::faint(palette, 10); });
    return line;
}
