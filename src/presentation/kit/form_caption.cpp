#include "presentation/kit/form_caption.h"

#include "config/themes/fixed_palette.h"
#include "data/models/readable_ink.h"

#include <QEvent>

FormCaption::FormCaption(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    _followBackground();
}

void FormCaption::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        _followBackground();
}

void FormCaption::_followBackground()
{
    const QColor ink = ReadableInk::on(palette().color(QPalette::Window), FixedPalette::white(60));
    if (testAttribute(Qt::WA_SetPalette) && palette().color(QPalette::WindowText) == ink)
        return;
    QPalette own = palette();
    own.setColor(QPalette::WindowText, ink);
    setPalette(own);
}
