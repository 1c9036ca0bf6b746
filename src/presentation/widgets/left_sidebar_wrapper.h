#pragma once

#include <QPointer>
#include <QWidget>

class AppContainer;

// The frame of the main window's left sidebar: a column of the width that the sidebar's holder
// gives (325 at start), in the surface colour, with a light grey line on its right edge.
class LeftSidebarWrapper : public QWidget
{
    Q_OBJECT
public:
    LeftSidebarWrapper(AppContainer* container, QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _applyWidth();

    AppContainer* m_container;
    QWidget* m_content;
};
