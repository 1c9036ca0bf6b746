/*
 * Recomputes a label's text colour from its background at construction and at each palette change.
 */
#include "presentation/kit/readable_label.h"

#include "data/models/readable_ink.h"

#include <QEvent>

ReadableLabel::ReadableLabel(const QString& text, const QColor& preferred, QWidget* parent)
    : QLabel(text, parent)
    , m_preferred(preferred)
{
    setTextFormat(Qt::PlainText);
    _followBackground();
}

void ReadableLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        _followBackground();
}

void ReadableLabel::_followBackground()
{
    const QColor ink = ReadableInk::on(palette().color(QPalette::Window), m_preferred);
    // setPalette below causes another palette change, which comes back here; stopping once the ink
    // is set ends that loop. A colour that is merely inherited does not count as set.
    if (testAttribute(Qt::WA_SetPalette) && palette().color(QPalette::WindowText) == ink)
        return;
    QPalette own = palette();
    own.setColor(QPalette::WindowText, ink);
    setPalette(own);
}
