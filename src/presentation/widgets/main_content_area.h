#pragma once

#include "data/providers/app_tab.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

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
    // Builds the view of `tab` as a child of `parent`.
    using ViewBuilder
        = std::function<QWidget*(AppContainer* container, const AppTab& tab, QWidget* parent)>;

    MainContentArea(AppContainer* container, ViewBuilder buildView, QWidget* parent = nullptr);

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
    ViewBuilder m_buildView;
    QPointer<TabNotifier> m_tabs;
    QStackedLayout* m_stack;
    QHash<QString, QWidget*> m_views;
};
