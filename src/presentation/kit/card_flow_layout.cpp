/*
 * Lays cards out line by line, deriving each position from the card's index and the column count
 * alone. Measuring and placing both go through columnsFor, so the height reported for a width
 * matches the lines placed in it. Between passes m_placed counts the leading cards that already
 * stand in m_placedIn: setGeometry continues from there, and takeAt pulls it back.
 */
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
    // A QLayout subclass must delete its own items; the widgets in them belong to their parent.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

int CardFlowLayout::columnsFor(int available) const
{
    const int step = m_maxCardWidth + spacingPixels;
    // Rounds up, so cards shrink rather than pass the maximum: for a maximum of 300 and 1000
    // pixels, (1000 + 16 + 315) / 316 gives 4 columns, each (1000 - 48) / 4 = 238 wide.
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
    // Gives null past the end, which is how Qt's loops over itemAt know to stop.
    return m_items.value(index);
}

QLayoutItem* CardFlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    // The cards after it move up a place.
    m_placed = std::min<qsizetype>(m_placed, index);
    return m_items.takeAt(index);
}

int CardFlowLayout::heightForWidth(int width) const
{
    return _height(width);
}

QSize CardFlowLayout::minimumSize() const
{
    return QSize(std::min(m_maxCardWidth, 200), m_cardHeight);
}

QSize CardFlowLayout::sizeHint() const
{
    // The largest width holds exactly one column, so the hinted height is that of all cards
    // stacked.
    return QSize(m_maxCardWidth, heightForWidth(m_maxCardWidth));
}

void CardFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // A grid made taller for a batch keeps its cards where they stand.
    if (rect.topLeft() != m_placedIn.topLeft() || rect.width() != m_placedIn.width())
        m_placed = 0;
    m_placedIn = rect;
    for (; m_placed < m_items.size(); ++m_placed)
        _place(m_placed, rect);
}

void CardFlowLayout::_place(qsizetype index, const QRect& rect) const
{
    const int columns = columnsFor(rect.width());
    const int width = cardWidthFor(rect.width());
    const auto column = static_cast<int>(index % columns);
    const auto line = static_cast<int>(index / columns);
    const QRect place(rect.x() + column * (width + spacingPixels),
        rect.y() + line * (m_cardHeight + spacingPixels), width, m_cardHeight);
    QLayoutItem* item = m_items.at(index);
    // A card not shown yet takes its place too (an item lays out only shown widgets).
    if (QWidget* card = item->widget())
        card->setGeometry(place);
    else
        item->setGeometry(place);
}

int CardFlowLayout::_height(int width) const
{
    if (m_items.isEmpty())
        return 0;
    const auto columns = static_cast<qsizetype>(columnsFor(width));
    // Rounds up to count a part-filled last line: 9 cards in 4 columns take 3 lines, with 2 gaps.
    const auto lines = static_cast<int>((m_items.size() + columns - 1) / columns);
    return lines * m_cardHeight + (lines - 1) * spacingPixels;
}
