#pragma once

#include <QWidget>

class AppContainer;
class QToolButton;
class RightSidebarContent;

// The frame of the search panel. Collapsed, it is only the button that expands it (an arrow
// pointing left, "Déployer"); expanded, the resize strip beside the collapse button (an arrow
// pointing right, "Rétracter") above a new RightSidebarContent. The buttons change the collapsed
// holder for this run only; they do not save the setting.
class ResizableRightSidebar : public QWidget
{
    Q_OBJECT
public:
    explicit ResizableRightSidebar(AppContainer* container, QWidget* parent = nullptr);

    // The panel while expanded, else null.
    RightSidebarContent* content() const { return m_content; }
    // The button shown now: the expand button while collapsed, else the collapse button.
    QToolButton* collapseButton() const { return m_button; }
    // Gives the keyboard focus to the first control shown: the search field while expanded, the
    // expand button while collapsed.
    void focusFirstControl();

private:
    void _rebuild();
    QToolButton* _collapseButton(bool collapsed, QWidget* parent);

    AppContainer* m_container;
    QWidget* m_body = nullptr;
    RightSidebarContent* m_content = nullptr;
    QToolButton* m_button = nullptr;
    bool m_collapsed = false;
    bool m_built = false;
};
