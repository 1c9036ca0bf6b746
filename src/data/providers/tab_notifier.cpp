/*
 * Applies each tab operation by passing the current state to a TabRules function and storing the
 * result, so watchers are told even when the rule changed nothing. Changes to a single tab's marks
 * go through _updateStatus(). followUnsavedWork() differs: it edits a copy of the state and stores
 * it only if a mark moved.
 */
#include "data/providers/tab_notifier.h"

#include "data/providers/unsaved_work_list.h"
#include "data/providers/work_entry.h"

#include "data/providers/tab_rules.h"

#include <QPointer>

#include <QCoro/QCoroTimer>

TabNotifier::TabNotifier(QObject* parent, Delay delay)
    : StateNotifier(TabRules::initial(), parent)
    , m_delay(std::move(delay))
{
    // An empty Delay would throw when called, so the real timer stands in for it.
    if (!m_delay)
        m_delay = [](std::chrono::milliseconds wait) { return QCoro::sleepFor(wait); };
}

void TabNotifier::addTab(const AppTab& tab)
{
    setState(TabRules::addTab(state(), tab));
}

void TabNotifier::setActiveTab(int index)
{
    setState(TabRules::setActiveTab(state(), index));
}

void TabNotifier::removeTab(int index)
{
    setState(TabRules::removeTab(state(), index));
}

void TabNotifier::updateSubTabIndex(const QString& tabId, int index)
{
    _updateStatus(tabId, { .activeSubTabIndex = index });
}

void TabNotifier::updateGeneralDirty(const QString& tabId, bool dirty)
{
    _updateStatus(tabId, { .generalDirty = dirty });
}

void TabNotifier::updateFormDirty(const QString& tabId)
{
    _updateStatus(tabId, { .formDirty = true });
}

void TabNotifier::clearFormDirty(const QString& tabId)
{
    _updateStatus(tabId, { .formDirty = false });
}

void TabNotifier::setUnsavedChanges(const QString& tabId)
{
    _updateStatus(tabId, { .hasUnsavedChanges = false });
}

// The id is taken by value because the coroutine still needs it after the wait, when a caller's
// string may be gone.
QCoro::Task<> TabNotifier::triggerSaveSuccess(QString tabId, bool isGeneral)
{
    if (state().indexOf(tabId) < 0)
        co_return;
    if (isGeneral)
        _updateStatus(tabId, { .generalJustSaved = true });
    else
        _updateStatus(tabId, { .formJustSaved = true });

    // The notifier may be destroyed during the wait; the guarded pointer is checked before any
    // member is touched again.
    QPointer<TabNotifier> self(this);
    co_await m_delay(justSavedDuration);
    if (!self)
        co_return;
    // A tab closed during the wait matches no id, so this clears nothing.
    if (isGeneral)
        _updateStatus(tabId, { .generalJustSaved = false });
    else
        _updateStatus(tabId, { .formJustSaved = false });
}

void TabNotifier::updateTab(const QString& tabId, std::shared_ptr<const Entity> entity)
{
    setState(TabRules::replaceEntity(state(), tabId, std::move(entity)));
}

void TabNotifier::followUnsavedWork(const UnsavedWorkList& work)
{
    TabState next = state();
    bool changedMarks = false;
    for (AppTab& tab : next.openedTabs) {
        const bool form = work.hasUnsaved(tab.id, EditorKind::formPage);
        bool general = false;
        // One unsaved entry of this tab that is not its form page is enough. A tab with only its
        // form page unsaved gets form true and general false.
        for (const WorkEntry* entry : work.unsavedEntries())
            general
                = general || (entry->tabId() == tab.id && entry->kind() != EditorKind::formPage);
        if (tab.generalDirty == general && tab.formDirty == form)
            continue;
        tab = tab.copyWith({ .formDirty = form, .generalDirty = general });
        changedMarks = true;
    }
    if (changedMarks)
        setState(std::move(next));
}

void TabNotifier::_updateStatus(const QString& tabId, const AppTabChanges& changes)
{
    // The lambda may hold `changes` by reference because updateTab() calls it before returning.
    setState(TabRules::updateTab(
        state(), tabId, [&changes](const AppTab& tab) { return tab.copyWith(changes); }));
}
