/*
 * Starts a field's column with a caption chosen by style and no outer margins, leaving the caller
 * to append its control.
 */
#include "presentation/kit/field_caption.h"

#include "presentation/kit/form_caption.h"

#include <QLabel>
#include <QVBoxLayout>

QVBoxLayout* addCaptionedColumn(QWidget* field, const QString& label, FieldStyle style)
{
    // This installs the layout on the field, which must not have one already.
    auto* layout = new QVBoxLayout(field);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    QLabel* caption = nullptr;
    if (style == FieldStyle::Form) {
        caption = new FormCaption(label, field);
    } else {
        caption = new QLabel(label, field);
        caption->setTextFormat(Qt::PlainText);
    }
    layout->addWidget(caption);
    return layout;
}
