#pragma once

#include "data/providers/app_tab.h"

#include <QList>

#include <optional>

// The tab strip: the open tabs in their order and the position of the one shown. The first tab is
// always the permanent "agenda" tab, so the list is never empty.
class TabState
{
public:
    QList<AppTab> openedTabs;
    int activeIndex = 0;

    TabState copyWith(
        std::optional<int> newActiveIndex, std::optional<QList<AppTab>> newOpenedTabs = {}) const
    {
        return TabState { newOpenedTabs.value_or(openedTabs),
            newActiveIndex.value_or(activeIndex) };
    }

    // The position of the first open tab with that id, or -1.
    int indexOf(const QString& tabId) const
    {
        for (qsizetype i = 0; i < openedTabs.size(); ++i) {
            if (openedTabs[i].id == tabId)
                return static_cast<int>(i);
        }
        return -1;
    }
};
