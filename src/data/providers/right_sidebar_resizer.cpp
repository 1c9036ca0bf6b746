#include "data/providers/right_sidebar_resizer.h"

#include "data/providers/sidebar_rules.h"

RightSidebarResizer::RightSidebarResizer(StateNotifier<double>* width,
    StateNotifier<bool>* resizing, StateNotifier<QColor>* colorHover, QObject* parent)
    : QObject(parent)
    , m_width(width)
    , m_resizing(resizing)
    , m_colorHover(colorHover)
    , m_room(SidebarRules::rightSidebarMaxWidth)
{ }

void RightSidebarResizer::setColorHover(const QColor& color)
{
    m_colorHover->setState(color);
}

void RightSidebarResizer::handleDragUpdate(double dx)
{
    m_width->setState(SidebarRules::resizedWidth(m_width->state(), dx, m_room));
}

void RightSidebarResizer::setRoom(double room)
{
    // The width itself stays: the window passes through narrow sizes while it opens, and the
    // width is the user's until the next drag.
    m_room = room;
}

void RightSidebarResizer::setDragging(bool dragging)
{
    m_resizing->setState(dragging);
}

bool RightSidebarResizer::isDragging() const
{
    return m_resizing->state();
}
