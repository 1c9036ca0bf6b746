/*
 * Places two items side by side or one above the other, depending on the width given. Measuring
 * and placing share _layout(), so the height promised by heightForWidth() is the one setGeometry()
 * uses. Items past the second are stored and counted but never placed.
 */
#include "presentation/kit/adaptive_columns_layout.h"

#include <QWidget>

#include <algorithm>

namespace {
// The height `item` needs at `width`.
int heightAt(const QLayoutItem* item, int width)
{
    // The minimum height is a floor for both ways of measuring.
    const int wanted
        = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
    return std::max(wanted, item->minimumSize().height());
}
} // namespace

AdaptiveColumnsLayout::AdaptiveColumnsLayout(int firstStretch, int secondStretch, int spacing)
    : m_firstStretch(firstStretch)
    , m_secondStretch(secondStretch)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
}

AdaptiveColumnsLayout::~AdaptiveColumnsLayout()
{
    // Deletes the layout items still held; an item removed by takeAt() belongs to its caller.
    qDeleteAll(m_items);
}

void AdaptiveColumnsLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int AdaptiveColumnsLayout::count() const
{
    return static_cast<int>(m_items.size());
}

QLayoutItem* AdaptiveColumnsLayout::itemAt(int index) const
{
    // Answers null past the end, which is how Qt's loops over a layout know where to stop.
    return m_items.value(index);
}

QLayoutItem* AdaptiveColumnsLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int AdaptiveColumnsLayout::sideBySideWidth() const
{
    if (m_items.size() < 2)
        return 0;
    // A width equal to this sum still stands side by side; one pixel less stacks.
    return m_items[0]->minimumSize().width() + spacing() + m_items[1]->minimumSize().width();
}

int AdaptiveColumnsLayout::heightForWidth(int width) const
{
    return _layout(QRect(0, 0, width, 0), false);
}

QSize AdaptiveColumnsLayout::minimumSize() const
{
    QSize size(0, 0);
    // The wider of the two minimums, not their sum: a parent may then shrink the layout below the
    // side-by-side width, where it stacks.
    for (const QLayoutItem* item : std::as_const(m_items).mid(0, 2))
        size = size.expandedTo(item->minimumSize());
    return size;
}

QSize AdaptiveColumnsLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : std::as_const(m_items).mid(0, 2)) {
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    // The preferred size is that of the side-by-side arrangement, with spacing counted only when
    // there are two items.
    return { width + (m_items.size() > 1 ? spacing() : 0), height };
}

void AdaptiveColumnsLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    _layout(rect, true);
}

// Needs two items. With stretches 3 and 7, spacing 24 and width 1024, 1000 is shared and the first
// gets 300; if its minimum is 350, it gets 350 and the second 650. The inner max keeps the clamp's
// upper bound from falling below its lower one, which std::clamp does not allow.
int AdaptiveColumnsLayout::_firstWidth(int width) const
{
    const int shared = width - spacing();
    const int stretches = std::max(1, m_firstStretch + m_secondStretch);
    const int byStretch = shared * m_firstStretch / stretches;
    const int firstMinimum = m_items[0]->minimumSize().width();
    const int secondMinimum = m_items[1]->minimumSize().width();
    return std::clamp(byStretch, firstMinimum, std::max(firstMinimum, shared - secondMinimum));
}

int AdaptiveColumnsLayout::_layout(const QRect& rect, bool apply) const
{
    if (m_items.isEmpty())
        return 0;
    if (m_items.size() == 1) {
        const int height = heightAt(m_items[0], rect.width());
        if (apply)
            m_items[0]->setGeometry(QRect(rect.topLeft(), QSize(rect.width(), height)));
        return height;
    }
    QLayoutItem* first = m_items[0];
    QLayoutItem* second = m_items[1];
    const bool stacked = rect.width() < sideBySideWidth();
    if (stacked) {
        const int firstHeight = heightAt(first, rect.width());
        const int secondHeight = heightAt(second, rect.width());
        if (apply) {
            first->setGeometry(QRect(rect.x(), rect.y(), rect.width(), firstHeight));
            second->setGeometry(
                QRect(rect.x(), rect.y() + firstHeight + spacing(), rect.width(), secondHeight));
        }
        return firstHeight + spacing() + secondHeight;
    }
    const int firstWidth = _firstWidth(rect.width());
    // Takes what is left, so that rounding in the first width leaves no gap at the right edge.
    const int secondWidth = rect.width() - spacing() - firstWidth;
    const int firstHeight = heightAt(first, firstWidth);
    const int secondHeight = heightAt(second, secondWidth);
    if (apply) {
        first->setGeometry(QRect(rect.x(), rect.y(), firstWidth, firstHeight));
        second->setGeometry(
            QRect(rect.x() + firstWidth + spacing(), rect.y(), secondWidth, secondHeight));
    }
    return std::max(firstHeight, secondHeight);
}
