/*
 * Computes new tab strips from old ones without touching the state passed in, which the notifier
 * still holds while a rule runs. Agenda starts alone at position 0; tabs are only appended and
 * agenda is never removed, so it stays first and the list never becomes empty. replaceEntity() is
 * built on updateTab().
 */
#include "data/providers/tab_rules.h"

namespace {
const QString agendaId = QStringLiteral("agenda");

bool validIndex(const TabState& state, int index)
{
    return index >= 0 && index < state.openedTabs.size();
}
} // namespace

TabState TabRules::initial()
{
    AppTab agenda;
    agenda.id = agendaId;
    agenda.title = QStringLiteral("Agenda");
    agenda.type = TabType::agenda;
    return TabState { { agenda }, 0 };
}

TabState TabRules::addTab(const TabState& state, const AppTab& tab)
{
    const int found = state.indexOf(tab.id);
    if (found >= 0)
        return state.copyWith(found);
    QList<AppTab> tabs = state.openedTabs;
    tabs.append(tab);
    // The old size is the position of the appended tab: with 3 open tabs the new one gets index 3.
    return TabState { tabs, static_cast<int>(state.openedTabs.size()) };
}

TabState TabRules::setActiveTab(const TabState& state, int index)
{
    if (!validIndex(state, index))
        return state;
    return state.copyWith(index);
}

TabState TabRules::removeTab(const TabState& state, int index)
{
    if (!validIndex(state, index) || state.openedTabs[index].id == agendaId)
        return state;
    QList<AppTab> tabs = state.openedTabs;
    tabs.removeAt(index);
    // Closing 1 while 3 is shown gives 2, the same tab one place to the left. Closing 2 of three
    // tabs while it is shown leaves last = 1, so the minimum picks 1.
    int active = state.activeIndex;
    if (index < active)
        --active;
    const int last = static_cast<int>(tabs.size()) - 1;
    return TabState { tabs, std::min(active, last) };
}

TabState TabRules::updateTab(
    const TabState& state, const QString& tabId, const std::function<AppTab(const AppTab&)>& change)
{
    QList<AppTab> tabs;
    tabs.reserve(state.openedTabs.size());
    for (const AppTab& tab : state.openedTabs)
        tabs.append(tab.id == tabId ? change(tab) : tab);
    return TabState { tabs, state.activeIndex };
}

TabState TabRules::replaceEntity(
    const TabState& state, const QString& tabId, std::shared_ptr<const Entity> entity)
{
    return updateTab(state, tabId, [&entity](const AppTab& tab) {
        AppTab changed = tab.copyWith(
            { .activeSubTabIndex = 0, .formJustSaved = false, .generalJustSaved = false });
        changed.entity = entity;
        return changed;
    });
}
