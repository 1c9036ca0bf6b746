#include "presentation/kit/card_flow_layout.h"

#include <QWidget>

#include <algorithm>

CardFlowLayout::CardFlowLayout(int maxCardWidth, int cardHeight, QWidget* parent)
    : QLayout(parent)
    , m_maxCardWidth(std::max(1, maxCardWidth))
    , m_cardHeight(cardHeight)
{
    setContentsMargins(0, 0, 0, 0);
}

CardFlowLayout::~CardFlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

int CardFlowLayout::columnsFor(int available) const
{
    const int step = m_maxCardWidth + spacingPixels;
    return std::max(1, (available + spacingPixels + step - 1) / step);
}

int CardFlowLayout::cardWidthFor(int available) const
{
    const int columns = columnsFor(available);
    return std::max(0, (available - (columns - 1) * spacingPixels) / columns);
}

void CardFlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int CardFlowLayout::count() const
{
    return static_cast<int>(m_items.size());
}

QLayoutItem* CardFlowLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem* CardFlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int CardFlowLayout::heightForWidth(int width) const
{
    return _layout(QRect(0, 0, width, 0), false);
}

QSize CardFlowLayout::minimumSize() const
{
    return QSize(std::min(m_maxCardWidth, 200), m_cardHeight);
}

QSize CardFlowLayout::sizeHint() const
{
    return QSize(m_maxCardWidth, heightForWidth(m_maxCardWidth));
}

void CardFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    _layout(rect, true);
}

int CardFlowLayout::_visibleCount() const
{
    return static_cast<int>(std::count_if(
        m_items.begin(), m_items.end(), [](const QLayoutItem* item) { return !item->isEmpty(); }));
}

int CardFlowLayout::_layout(const QRect& rect, bool apply) const
{
    const int visible = _visibleCount();
    if (visible == 0)
        return 0;
    const int columns = columnsFor(rect.width());
    const int width = cardWidthFor(rect.width());
    const int lines = (visible + columns - 1) / columns;
    if (apply) {
        int index = 0;
        for (QLayoutItem* item : m_items) {
            if (item->isEmpty())
                continue;
            const int line = index / columns;
            const int column = index % columns;
            item->setGeometry(QRect(rect.x() + column * (width + spacingPixels),
                rect.y() + line * (m_cardHeight + spacingPixels), width, m_cardHeight));
            ++index;
        }
    }
    return lines * m_cardHeight + (lines - 1) * spacingPixels;
}
