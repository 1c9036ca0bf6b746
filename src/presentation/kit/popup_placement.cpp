/*
 * Works out a popup's corner from plain rectangles in nextTo, which place feeds from the live
 * widgets.
 */
#include "presentation/kit/popup_placement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace PopupPlacement {

QPoint nextTo(const QRect& field, const QSize& size, const QRect& screen)
{
    int y = field.bottom() + 1;
    // QRect::bottom is the last row inside, hence the + 1. For a field at 700, 30 high, a popup of
    // 400 and a screen of 1080 rows from 0, y is 730 and would end at 1130, so it becomes 300.
    if (y + size.height() > screen.bottom() + 1 && field.top() - size.height() >= screen.top())
        y = field.top() - size.height();
    const int x
        = std::max(screen.left(), std::min(field.left(), screen.right() + 1 - size.width()));
    // The top bound is applied last, so a popup taller than the screen keeps its top edge in view.
    y = std::max(screen.top(), std::min(y, screen.bottom() + 1 - size.height()));
    return { x, y };
}

void place(QWidget* popup, const QWidget* field)
{
    popup->adjustSize();
    const QRect global(field->mapToGlobal(QPoint(0, 0)), field->size());
    const QScreen* screen = field->screen();
    const QRect room = screen ? screen->availableGeometry() : global;
    // The window's frame adds to what the popup covers: keep the whole of it on the screen.
    const QSize frame = popup->frameGeometry().size().expandedTo(popup->size());
    popup->move(nextTo(global, frame, room));
}

} // namespace PopupPlacement
