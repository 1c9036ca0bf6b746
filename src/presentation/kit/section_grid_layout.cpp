/*
 * Places items in lines of one or two equal columns, each line as tall as its tallest item.
 * Measuring and placing share one routine, so the height promised by heightForWidth() is the
 * height setGeometry() uses for the same width. The layout owns the items it holds and deletes
 * them at its end; takeAt() hands an item over to the caller.
 */
#include "presentation/kit/section_grid_layout.h"

#include <QWidget>

#include <algorithm>

SectionGridLayout::SectionGridLayout(QWidget* parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

SectionGridLayout::~SectionGridLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

int SectionGridLayout::cardWidth(int available)
{
    // Integer halving may leave a pixel over but never overflows: 1001 gives 500 - 12 = 488, and 2
    // * 488 + 24 = 1000.
    return available > twoColumnsAbove ? available / 2 - spacingPixels / 2 : available;
}

void SectionGridLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int SectionGridLayout::count() const
{
    return static_cast<int>(m_items.size());
}

QLayoutItem* SectionGridLayout::itemAt(int index) const
{
    // An index out of range gives null, which is how callers of a QLayout find the end of the
    // items.
    return m_items.value(index);
}

QLayoutItem* SectionGridLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int SectionGridLayout::heightForWidth(int width) const
{
    return _layout(QRect(0, 0, width, 0), false);
}

QSize SectionGridLayout::minimumSize() const
{
    // The largest single item counts, not the sum, since the items can stack in one column.
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    return size;
}

QSize SectionGridLayout::sizeHint() const
{
    return minimumSize();
}

void SectionGridLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    _layout(rect, true);
}

int SectionGridLayout::_layout(const QRect& rect, bool apply) const
{
    const int width = cardWidth(rect.width());
    const int perLine = width < rect.width() ? 2 : 1;
    int y = rect.y();
    int lineHeight = 0;
    int column = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        // Wrapping waits for an item that needs the new line, so no spacing is added under the
        // last one.
        if (column == perLine) {
            y += lineHeight + spacingPixels;
            lineHeight = 0;
            column = 0;
        }
        const int height
            = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
        if (apply)
            item->setGeometry(QRect(rect.x() + column * (width + spacingPixels), y, width, height));
        lineHeight = std::max(lineHeight, height);
        ++column;
    }
    return y + lineHeight - rect.y();
}
