#pragma once

#include "presentation/widgets/tab_view_factory.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class AppContainer;
class QStackedLayout;
class TabNotifier;

// The main window's content: one view per open tab, of which only the active tab's is shown.
// A view is built when its tab is added and destroyed when the tab is removed; switching tabs,
// reordering and changes of a tab's marks or record never rebuild it, so each view keeps its
// scroll position, edits and sub-tab.
class MainContentArea : public QWidget
{
    Q_OBJECT
public:
    MainContentArea(AppContainer* container, TabViewFactory factory = TabViewFactory::standard(),
        QWidget* parent = nullptr);

    // The live view of the open tab `tabId`, or null.
    QWidget* viewOf(const QString& tabId) const;
    // The view shown now.
    QWidget* currentView() const;
    // How many tab views are alive.
    qsizetype viewCount() const { return m_views.size(); }

    // The view of one tab, named after its key: the tab's id ("agenda_view" for the agenda).
    QWidget* _buildTabContent(const AppTab& tab);

private:
    void _tabsChanged();

    AppContainer* m_container;
    TabViewFactory m_factory;
    QPointer<TabNotifier> m_tabs;
    QStackedLayout* m_stack;
    QHash<QString, QWidget*> m_views;
};
