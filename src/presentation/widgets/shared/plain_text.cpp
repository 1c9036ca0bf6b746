/*
 * Makes labels, or switches existing ones, to show markup characters literally.
 */
#include "presentation/widgets/shared/plain_text.h"

#include <QLabel>

QLabel* plainTextLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // The format is set before the text, so the label never has to guess what the text is.
    showAsPlainText(label);
    label->setText(text);
    return label;
}

void showAsPlainText(QLabel* label)
{
    label->setTextFormat(Qt::PlainText);
}
