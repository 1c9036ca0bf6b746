#include "presentation/kit/batch_layout.h"

namespace {
// Enough for the widths asked while a list grows, and one more while its window is resized.
constexpr qsizetype keptWidths = 4;
} // namespace

BatchLayout::BatchLayout(QWidget* holder)
    : QVBoxLayout(holder)
{
    setContentsMargins(0, 0, 0, 0);
}

int BatchLayout::heightForWidth(int width) const
{
    if (m_measuring || !hasHeightForWidth())
        return QVBoxLayout::heightForWidth(width);
    return _heightsFor(width).height;
}

int BatchLayout::minimumHeightForWidth(int width) const
{
    if (m_measuring || !hasHeightForWidth())
        return QVBoxLayout::minimumHeightForWidth(width);
    return _heightsFor(width).minimum;
}

void BatchLayout::invalidate()
{
    m_heights.clear();
    QVBoxLayout::invalidate();
}

const BatchLayout::Heights& BatchLayout::_heightsFor(int width) const
{
    for (const Heights& known : m_heights) {
        if (known.width == width)
            return known;
    }
    m_measuring = true;
    const int height = QVBoxLayout::heightForWidth(width);
    // Answered from what the call above worked out for the same width.
    const int minimum = QVBoxLayout::minimumHeightForWidth(width);
    m_measuring = false;
    if (m_heights.size() == keptWidths)
        m_heights.remove(0);
    m_heights.append({ width, height, minimum });
    return m_heights.last();
}
