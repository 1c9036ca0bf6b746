/*
 * Answers repeated height questions from a four-entry cache in front of QLabel's own measure. The
 * cache holds for one look of the label, compared at each call, and a style change empties it as
 * well.
 */
#include "utils/widgets/wrapped_label.h"

#include <QEvent>

WrappedLabel::WrappedLabel(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(text);
}

int WrappedLabel::heightForWidth(int width) const
{
    Look look = _look();
    if (!(look == m_measured)) {
        m_measured = std::move(look);
        m_heights.fill({});
    }
    for (const Measure& measure : m_heights) {
        if (measure.width == width)
            return measure.height;
    }
    const int height = QLabel::heightForWidth(width);
    // The slots are filled in a ring: a fifth width overwrites the slot of the first.
    m_heights[m_next] = { width, height };
    m_next = (m_next + 1) % m_heights.size();
    return height;
}

void WrappedLabel::changeEvent(QEvent* event)
{
    // A new style may change the text's metrics without changing the font it resolves.
    if (event->type() == QEvent::StyleChange)
        m_heights.fill({});
    QLabel::changeEvent(event);
}

WrappedLabel::Look WrappedLabel::_look() const
{
    return { text(), font(), alignment(), indent(), margin(), contentsMargins(), wordWrap() };
}
