/*
 * Makes a plain-text label in 8-point type and leaves its text colour to InkKeeper.
 */
#include "presentation/kit/form_caption.h"

#include "presentation/kit/ink_keeper.h"

FormCaption::FormCaption(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    InkKeeper::keepText(this, LookInk::dimmed(60));
}
