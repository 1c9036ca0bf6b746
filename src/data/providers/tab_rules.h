#pragma once

#include "data/providers/tab_state.h"

#include <functional>

// The rules of the tab strip, each from the old state and its input to the new state. They never
// fail: a position outside the list or an id that no open tab has gives the old state back.
namespace TabRules {

// The permanent "agenda" tab alone, active.
TabState initial();
// Activates the open tab with the same id (the given tab is then dropped), or appends the tab and
// activates it.
TabState addTab(const TabState& state, const AppTab& tab);
// Activates the tab at `index`.
TabState setActiveTab(const TabState& state, int index);
// Closes the tab at `index`, never the "agenda" tab. The tab shown stays shown; closing the shown
// tab shows the one that followed it, or the new last tab.
TabState removeTab(const TabState& state, int index);
// Replaces each tab with that id by `change` of it; the other tabs and the active position stay.
TabState updateTab(const TabState& state, const QString& tabId,
    const std::function<AppTab(const AppTab&)>& change);
// The tab with that id showing another record: sub-tab 0 and the just-saved marks cleared. The
// unsaved marks stay: they follow the editors' unsaved work, which another record to show does
// not save.
TabState replaceEntity(
    const TabState& state, const QString& tabId, std::shared_ptr<const Entity> entity);

} // namespace TabRules
