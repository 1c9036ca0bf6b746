#pragma once

#include <QWidget>

class AppContainer;

// The frame of the main window's right sidebar: 10 wide while the sidebar is collapsed,
// otherwise of the width that the sidebar's holder gives (350 at start).
class RightSidebarWrapper : public QWidget
{
    Q_OBJECT
public:
    static constexpr int collapsedWidth = 10;

    RightSidebarWrapper(AppContainer* container, QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }

private:
    void _applyWidth();

    AppContainer* m_container;
    QWidget* m_content;
};
