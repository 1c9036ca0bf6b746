#pragma once

#include "data/providers/state_notifier.h"

#include <QColor>
#include <QObject>
#include <QPointer>

// The operations behind the right sidebar's resizable edge; it holds no value of its own.
class RightSidebarResizer : public QObject
{
    Q_OBJECT
public:
    RightSidebarResizer(StateNotifier<double>* width, StateNotifier<bool>* resizing,
        StateNotifier<QColor>* colorHover, QObject* parent = nullptr);

    // The colour of the edge: the theme's primary colour under the pointer, else transparent.
    void setColorHover(const QColor& color);
    // Moves the edge by `dx` (see SidebarRules::resizedWidth), within the room of setRoom.
    void handleDragUpdate(double dx);
    // The widest that a drag may make the sidebar in the window as it is now, so that the main
    // area keeps its room. Until it is set, only the two bounds.
    void setRoom(double room);
    void setDragging(bool dragging);
    // Whether the edge is being dragged, read once.
    bool isDragging() const;

private:
    QPointer<StateNotifier<double>> m_width;
    QPointer<StateNotifier<bool>> m_resizing;
    QPointer<StateNotifier<QColor>> m_colorHover;
    double m_room;
};
