#include "presentation/kit/field_caption.h"

#include "config/themes/fixed_palette.h"

#include <QLabel>
#include <QVBoxLayout>

QVBoxLayout* addCaptionedColumn(QWidget* field, const QString& label, FieldStyle style)
{
    auto* layout = new QVBoxLayout(field);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* caption = new QLabel(label, field);
    caption->setTextFormat(Qt::PlainText);
    if (style == FieldStyle::Form) {
        QFont font = caption->font();
        font.setPointSize(8);
        caption->setFont(font);
        QPalette palette = caption->palette();
        palette.setColor(QPalette::WindowText, FixedPalette::white(60));
        caption->setPalette(palette);
    }
    layout->addWidget(caption);
    return layout;
}
