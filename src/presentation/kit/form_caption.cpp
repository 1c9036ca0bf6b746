#include "presentation/kit/form_caption.h"

#include "config/themes/fixed_palette.h"

FormCaption::FormCaption(const QString& text, QWidget* parent)
    : ReadableLabel(text, FixedPalette::white(60), parent)
{
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
}
