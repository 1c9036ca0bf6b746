/*
 * Makes a QFrame shaped as a horizontal line; a given parent owns it, otherwise the caller does.
 */
#include "presentation/widgets/shared/horizontal_rule.h"

QFrame* horizontalRule(QWidget* parent, QFrame::Shadow shadow)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(shadow);
    return line;
}
