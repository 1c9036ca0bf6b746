#pragma once

#include "data/providers/app_tab.h"

#include <map>

#include <functional>

class AppContainer;
class QWidget;

// Builds the one view that an open tab keeps for its whole life, by the tab's kind. The screens
// plug in through standard(); a kind without a builder gets a placeholder naming its screen.
class TabViewFactory
{
public:
    // Builds the view of `tab` as a child of `parent`.
    using Builder
        = std::function<QWidget*(AppContainer* container, const AppTab& tab, QWidget* parent)>;

    // The builders of the program's screens: the one place where a screen is given its tabs.
    static TabViewFactory standard();

    void setBuilder(TabType type, Builder builder);
    // The view of `tab`: its kind's builder, else a placeholder naming the screen of the tab;
    // a centred progress indicator for TabType::home, which no tab is given.
    QWidget* build(AppContainer* container, const AppTab& tab, QWidget* parent) const;

    // The name of the view class that shows `tab` ("AdminUsersView" for "admin_users").
    static QString viewNameFor(const AppTab& tab);

private:
    std::map<TabType, Builder> m_builders;
};
