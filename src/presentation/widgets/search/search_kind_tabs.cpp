/*
 * Paints a row of equal tabs and turns a left press on one of them into a signal naming its kind.
 * Painting and hit-testing both take their areas from tabRect, so the area drawn is the area that
 * reacts. A press leaves the current tab as it is: the owner answers kindChosen with setCurrent,
 * which stores the kind and repaints.
 */
#include "presentation/widgets/search/search_kind_tabs.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int tabHeight = 40;
constexpr int underline = 2;
} // namespace

SearchKindTabs::SearchKindTabs(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void SearchKindTabs::setCurrent(SearchType type)
{
    if (type == m_current)
        return;
    m_current = type;
    update();
}

QRect SearchKindTabs::tabRect(SearchType type) const
{
    const auto count = static_cast<int>(allSearchTypes().size());
    const auto position = static_cast<int>(allSearchTypes().indexOf(type));
    // Both edges are taken from the full width, so neighbours share an edge and the rounding never
    // leaves a gap: 100 pixels for three tabs give the lefts 0, 33 and 66 and the widths 33, 33
    // and 34.
    const int left = width() * position / count;
    const int right = width() * (position + 1) / count;
    return QRect(left, 0, right - left, height());
}

QSize SearchKindTabs::sizeHint() const
{
    return QSize(300, tabHeight);
}

void SearchKindTabs::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    // A dark strip of the theme's accent, on which the current tab is written in white.
    const QColor accent = palette().color(QPalette::Highlight);
    painter.fillRect(rect(), accent.darker(220));
    QColor dimmed(Qt::white);
    dimmed.setAlphaF(0.55F);
    for (const SearchType type : allSearchTypes()) {
        const QRect area = tabRect(type);
        const bool isCurrent = type == m_current;
        painter.setPen(isCurrent ? QColor(Qt::white) : dimmed);
        painter.drawText(area, Qt::AlignCenter, searchTypeLabel(type));
        // QRect::bottom() is the last row inside the rectangle, hence the + 1: in a tab 40 high it
        // is 39, and the underline fills rows 38 and 39.
        if (isCurrent)
            painter.fillRect(
                QRect(area.left(), area.bottom() - underline + 1, area.width(), underline),
                accent.lighter(130));
    }
}

void SearchKindTabs::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    for (const SearchType type : allSearchTypes()) {
        if (tabRect(type).contains(event->position().toPoint())) {
            emit kindChosen(type);
            return;
        }
    }
}
