/*
 * Measures and draws one text as a layout item, with no widget of its own. Setting the font fixes
 * the one-line size hint; the layout then reads the size limits, asks for a height when the text
 * wraps, and hands over the rectangle that paint draws in. Measuring the height and drawing share
 * _flags, so the room reserved matches the lines drawn.
 */
#include "presentation/kit/painted_text_item.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <limits>

PaintedTextItem::PaintedTextItem(const QString& text, const QFont& font, Wrap wrap)
    : m_text(text)
    , m_wrap(wrap)
{
    setFont(font);
}

void PaintedTextItem::setFont(const QFont& font)
{
    m_font = font;
    m_hint = QFontMetrics(m_font).size(Qt::TextSingleLine, m_text);
    invalidate();
}

void PaintedTextItem::paint(QPainter& painter, const QColor& colour) const
{
    painter.save();
    painter.setFont(m_font);
    painter.setPen(colour);
    painter.drawText(m_rect, _flags(), m_text);
    painter.restore();
}

QSize PaintedTextItem::sizeHint() const
{
    return m_hint;
}

QSize PaintedTextItem::minimumSize() const
{
    // A wrapped text may shrink to no width but keeps the height of one line; an unwrapped one has
    // its hint as both minimum and maximum, so its size is fixed.
    return m_wrap == Wrap::words ? QSize(0, QFontMetrics(m_font).height()) : m_hint;
}

QSize PaintedTextItem::maximumSize() const
{
    return m_wrap == Wrap::words ? QSize(QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX) : m_hint;
}

Qt::Orientations PaintedTextItem::expandingDirections() const
{
    return m_wrap == Wrap::words ? Qt::Horizontal : Qt::Orientations();
}

int PaintedTextItem::heightForWidth(int width) const
{
    if (m_wrap != Wrap::words)
        return -1;
    if (width != m_heightFor.first) {
        // Half the integer range leaves the height unbounded in practice, with room to spare for
        // sums on the rectangle's edges.
        const QRect room(0, 0, std::max(width, 1), std::numeric_limits<int>::max() / 2);
        m_heightFor = { width, QFontMetrics(m_font).boundingRect(room, _flags(), m_text).height() };
    }
    return m_heightFor.second;
}

void PaintedTextItem::invalidate()
{
    // No real width is -1, so the next heightForWidth measures again.
    m_heightFor = { -1, 0 };
}

int PaintedTextItem::_flags() const
{
    return m_wrap == Wrap::words ? int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap)
                                 : int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
}
