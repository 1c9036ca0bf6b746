#include "data/providers/tab_notifier.h"

#include "data/providers/tab_rules.h"

#include <QPointer>

#include <QCoro/QCoroTimer>

TabNotifier::TabNotifier(QObject* parent, Delay delay)
    : StateNotifier(TabRules::initial(), parent)
    , m_delay(std::move(delay))
{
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

QCoro::Task<> TabNotifier::triggerSaveSuccess(QString tabId, bool isGeneral)
{
    if (state().indexOf(tabId) < 0)
        co_return;
    if (isGeneral)
        _updateStatus(tabId, { .generalDirty = false, .generalJustSaved = true });
    else
        _updateStatus(tabId, { .formDirty = false, .formJustSaved = true });

    QPointer<TabNotifier> self(this);
    co_await m_delay(justSavedDuration);
    if (!self)
        co_return;
    if (isGeneral)
        _updateStatus(tabId, { .generalDirty = false, .generalJustSaved = false });
    else
        _updateStatus(tabId, { .formDirty = false, .formJustSaved = false });
}

void TabNotifier::updateTab(const QString& tabId, std::shared_ptr<const Entity> entity)
{
    setState(TabRules::replaceEntity(state(), tabId, std::move(entity)));
}

void TabNotifier::_updateStatus(const QString& tabId, const AppTabChanges& changes)
{
    setState(TabRules::updateTab(
        state(), tabId, [&changes](const AppTab& tab) { return tab.copyWith(changes); }));
}
