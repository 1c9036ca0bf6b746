#pragma once

#include <QPointer>
#include <QWidget>

class AppContainer;

// The drag strip on the left edge of the right sidebar: 10 pixels wide, a thin grey line in its
// middle, the left-right resize cursor. Its background follows sidebarColorHover (the primary
// colour under the pointer). A press of the primary button starts a resize, each move then
// changes the sidebar's width by the horizontal movement, and the release ends it.
class SidebarResizeHandle : public QWidget
{
    Q_OBJECT
public:
    static constexpr int stripWidth = 10;

    explicit SidebarResizeHandle(AppContainer* container, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    AppContainer* m_container;
    // The pointer's last horizontal position in global coordinates during a drag.
    double m_lastX = 0;
};
