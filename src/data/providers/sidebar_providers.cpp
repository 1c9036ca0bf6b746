/*
 * Hands out one shared holder per piece of sidebar state: the first call creates it and later
 * calls return the same pointer, so those who write a value and those who watch it meet on one
 * object. Each holder gets this object as its parent and is deleted with it, so callers must not
 * delete one or keep its pointer longer. The pointers are tested and set without a lock, so calls
 * belong on a single thread.
 */
#include "data/providers/sidebar_providers.h"

#include "data/providers/resize_delta_manager.h"
#include "data/providers/right_sidebar_collapsed.h"
#include "data/providers/right_sidebar_resizer.h"

namespace {
constexpr double rightSidebarInitialWidth = 350.0;
constexpr double leftSidebarWidth = 325.0;
} // namespace

SidebarProviders::SidebarProviders(SettingsNotifier2* settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
{ }

StateNotifier<double>* SidebarProviders::rightSidebarWidthProvider()
{
    if (!m_rightWidth)
        m_rightWidth = new StateNotifier<double>(rightSidebarInitialWidth, this);
    return m_rightWidth;
}

StateNotifier<double>* SidebarProviders::leftSidebarWidthProvider()
{
    if (!m_leftWidth)
        m_leftWidth = new StateNotifier<double>(leftSidebarWidth, this);
    return m_leftWidth;
}

RightSidebarCollapsed* SidebarProviders::rightSidebarCollapsedProvider()
{
    if (!m_collapsed)
        m_collapsed = new RightSidebarCollapsed(m_settings, this);
    return m_collapsed;
}

StateNotifier<QColor>* SidebarProviders::sidebarColorHover()
{
    if (!m_colorHover)
        m_colorHover = new StateNotifier<QColor>(QColor(Qt::transparent), this);
    return m_colorHover;
}

StateNotifier<bool>* SidebarProviders::isResizingProvider()
{
    if (!m_resizing)
        m_resizing = new StateNotifier<bool>(false, this);
    return m_resizing;
}

StateNotifier<bool>* SidebarProviders::rightSidebarLockedProvider()
{
    if (!m_locked)
        m_locked = new StateNotifier<bool>(false, this);
    return m_locked;
}

RightSidebarResizer* SidebarProviders::rightSidebarResizerProvider()
{
    // The getters build their holders if need be, so the resizer shares its width, dragging flag
    // and colour with the other callers, whichever holder was asked for first.
    if (!m_resizer)
        m_resizer = new RightSidebarResizer(
            rightSidebarWidthProvider(), isResizingProvider(), sidebarColorHover(), this);
    return m_resizer;
}

ResizeDeltaManager* SidebarProviders::resizeDeltaManagerProvider()
{
    if (!m_resizeDeltas)
        m_resizeDeltas = new ResizeDeltaManager(this);
    return m_resizeDeltas;
}
