#pragma once

#include "data/providers/state_notifier.h"

#include <QColor>
#include <QObject>

class ResizeDeltaManager;
class RightSidebarCollapsed;
class RightSidebarResizer;
class SettingsNotifier2;

// The holders of the main window's sidebars, and the pending resize deltas of the agenda's
// appointments. Owned by the state container; each holder is built on first use.
class SidebarProviders : public QObject
{
    Q_OBJECT
public:
    // `settings` is the container's settings holder, from which the collapsed flag is derived.
    SidebarProviders(SettingsNotifier2* settings, QObject* parent);

    // The right sidebar's width in logical pixels: 350 at first, 200 to 800 once dragged.
    StateNotifier<double>* rightSidebarWidthProvider();
    // The left sidebar's fixed width, 325.
    StateNotifier<double>* leftSidebarWidthProvider();
    // Whether the right sidebar is collapsed (derived from the setting "searchViewOpen").
    RightSidebarCollapsed* rightSidebarCollapsedProvider();
    // The colour of the right sidebar's resize edge; transparent at first.
    StateNotifier<QColor>* sidebarColorHover();
    // Whether the right sidebar's edge is being dragged.
    StateNotifier<bool>* isResizingProvider();
    // Whether the right sidebar may be neither resized nor collapsed; nothing sets it.
    StateNotifier<bool>* rightSidebarLockedProvider();
    // The operations of the resize edge.
    RightSidebarResizer* rightSidebarResizerProvider();
    // The pending height changes of appointments whose lower edge is dragged.
    ResizeDeltaManager* resizeDeltaManagerProvider();

private:
    SettingsNotifier2* m_settings;
    StateNotifier<double>* m_rightWidth = nullptr;
    StateNotifier<double>* m_leftWidth = nullptr;
    RightSidebarCollapsed* m_collapsed = nullptr;
    StateNotifier<QColor>* m_colorHover = nullptr;
    StateNotifier<bool>* m_resizing = nullptr;
    StateNotifier<bool>* m_locked = nullptr;
    RightSidebarResizer* m_resizer = nullptr;
    ResizeDeltaManager* m_resizeDeltas = nullptr;
};
