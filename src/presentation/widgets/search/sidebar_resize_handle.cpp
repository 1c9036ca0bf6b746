/*
 * Turns pointer events on a narrow strip into calls on the sidebar's shared resizer. The strip
 * itself remembers just the last pointer position; the hover colour and the dragging flag live in
 * the container's providers, and a change of the colour repaints the strip. A drag needs its steps
 * in order: the press sets the start position and the flag, the moves send differences, the
 * release clears the flag.
 */
#include "presentation/widgets/search/sidebar_resize_handle.h"

#include "data/providers/app_container.h"
#include "data/providers/right_sidebar_resizer.h"
#include "data/providers/sidebar_providers.h"

#include <QMouseEvent>
#include <QPainter>

SidebarResizeHandle::SidebarResizeHandle(AppContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setFixedWidth(stripWidth);
    setCursor(Qt::SizeHorCursor);
    // Moves arrive only while a button is held.
    setMouseTracking(false);
    connect(container->sidebars()->sidebarColorHover(), &NotifierBase::changed, this,
        qOverload<>(&QWidget::update));
}

void SidebarResizeHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_container->sidebars()->sidebarColorHover()->state());
    painter.setPen(QPen(QColor(0x9E, 0x9E, 0x9E), 1));
    const int middle = width() / 2;
    painter.drawLine(middle, 0, middle, height());
}

void SidebarResizeHandle::enterEvent(QEnterEvent* event)
{
    m_container->sidebars()->rightSidebarResizerProvider()->setColorHover(
        palette().color(QPalette::Highlight));
    QWidget::enterEvent(event);
}

void SidebarResizeHandle::leaveEvent(QEvent* event)
{
    m_container->sidebars()->rightSidebarResizerProvider()->setColorHover(Qt::transparent);
    QWidget::leaveEvent(event);
}

void SidebarResizeHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Global coordinates are used because the strip moves with the sidebar's edge, which would
    // distort positions measured inside it.
    m_lastX = event->globalPosition().x();
    m_container->sidebars()->rightSidebarResizerProvider()->setDragging(true);
}

void SidebarResizeHandle::mouseMoveEvent(QMouseEvent* event)
{
    RightSidebarResizer* resizer = m_container->sidebars()->rightSidebarResizerProvider();
    if (!resizer->isDragging())
        return;
    const double x = event->globalPosition().x();
    // Each move sends the step since the previous one, not since the press: positions 500, 497,
    // 490 send -3 and then -7.
    const double dx = x - m_lastX;
    m_lastX = x;
    resizer->handleDragUpdate(dx);
}

void SidebarResizeHandle::mouseReleaseEvent(QMouseEvent*)
{
    m_container->sidebars()->rightSidebarResizerProvider()->setDragging(false);
}
