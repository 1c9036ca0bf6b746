#include "data/providers/right_sidebar_resizer.h"

#include "data/providers/sidebar_rules.h"

RightSidebarResizer::RightSidebarResizer(StateNotifier<double>* width,
    StateNotifier<bool>* resizing, StateNotifier<QColor>* colorHover, QObject* parent)
    : QObject(parent)
    , m_width(width)
    , m_resizing(resizing)
    , m_colorHover(colorHover)
{ }

void RightSidebarResizer::setColorHover(const QColor& color)
{
    m_colorHover->setState(color);
}

void RightSidebarResizer::handleDragUpdate(double dx)
{
    m_width->setState(SidebarRules::resizedWidth(m_width->state(), dx));
}

void RightSidebarResizer::setDragging(bool dragging)
{
    m_resizing->setState(dragging);
}

bool RightSidebarResizer::isDragging() const
{
    return m_resizing->state();
}
