/*
 * Copies the window title into a label, so the title must be set before the call; a later change
 * does not reach the heading.
 */
#include "presentation/kit/dialog_heading.h"

#include <QDialog>
#include <QLabel>

QLabel* dialogHeading(QDialog* dialog)
{
    auto* heading = new QLabel(dialog->windowTitle(), dialog);
    heading->setObjectName(QStringLiteral("dialogHeading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    heading->setFont(font);
    return heading;
}
