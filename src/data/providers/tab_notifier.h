#pragma once

#include "data/providers/state_notifier.h"
#include "data/providers/tab_state.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>

class UnsavedWorkList;

// The open tabs of the main window (published as tabProvider). Every operation replaces the whole
// state; none fails: a position outside the list or an id that no open tab has changes nothing.
// A record tab's unsaved marks follow the list of unsaved work (followUnsavedWork): the general
// mark while an editor of the tab other than its form page holds unsaved work, the form mark while
// its form page does.
class TabNotifier : public StateNotifier<TabState>
{
    Q_OBJECT
public:
    // How long a just-saved mark shows.
    static constexpr std::chrono::milliseconds justSavedDuration { 2000 };
    // Waits for the given time; tests replace it to run the clock by hand.
    using Delay = std::function<QCoro::Task<>(std::chrono::milliseconds)>;

    explicit TabNotifier(QObject* parent = nullptr, Delay delay = {});

    void addTab(const AppTab& tab);
    void setActiveTab(int index);
    void removeTab(int index);
    void updateSubTabIndex(const QString& tabId, int index);
    void updateGeneralDirty(const QString& tabId, bool dirty);
    // Marks the form part dirty; a form save clears it, and so does the form page being replaced
    // (clearFormDirty).
    void updateFormDirty(const QString& tabId);
    void clearFormDirty(const QString& tabId);
    // Writes false to hasUnsavedChanges; the state is replaced all the same.
    void setUnsavedChanges(const QString& tabId);
    // Shows the saved part's just-saved mark, which is cleared justSavedDuration later; completes
    // once cleared. The unsaved marks stay as the list of unsaved work says: a save clears its
    // own editor's entry, not the work of the tab's other editors. The sub-tab shown is never
    // changed.
    QCoro::Task<> triggerSaveSuccess(QString tabId, bool isGeneral);
    // The tab shows `entity` from sub-tab 0 with its just-saved marks cleared; id, title, kind and
    // the unsaved marks are kept.
    void updateTab(const QString& tabId, std::shared_ptr<const Entity> entity);
    // Sets each record tab's unsaved marks from `work`; notifies only when one changes.
    void followUnsavedWork(const UnsavedWorkList& work);

private:
    void _updateStatus(const QString& tabId, const AppTabChanges& changes);

    Delay m_delay;
};
