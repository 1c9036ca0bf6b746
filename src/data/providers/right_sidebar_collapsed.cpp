/*
 * Derives the collapsed flag from the settings and keeps in m_source the source it was last
 * derived from. _settingsChanged() publishes only when that source differs, which is how a flag
 * set directly survives changes of other settings.
 */
#include "data/providers/right_sidebar_collapsed.h"

#include "data/models/ordered_text_map.h"
#include "data/providers/settings_notifier2.h"

RightSidebarCollapsed::RightSidebarCollapsed(SettingsNotifier2* settings, QObject* parent)
    : StateNotifier(true, parent)
    , m_settings(settings)
{
    reset();
    connect(settings, &NotifierBase::changed, this, &RightSidebarCollapsed::_settingsChanged);
}

QCoro::Task<> RightSidebarCollapsed::setCollapsed()
{
    if (!state())
        co_return;
    // Published before the save, so the sidebar opens without waiting; if the settings holder is
    // gone, it still opens and nothing is saved.
    setState(false);
    if (!m_settings)
        co_return;
    OrderedTextMap change;
    change.insert(QStringLiteral("searchViewOpen"), QStringLiteral("true"));
    co_await m_settings->saveSettingsLocalServer(change); // nothing of this object is read after
}

void RightSidebarCollapsed::reset()
{
    m_source = m_settings ? SidebarRules::collapseSource(m_settings->state()) : std::nullopt;
    setState(SidebarRules::collapsedFor(m_source));
}

void RightSidebarCollapsed::_settingsChanged()
{
    const SidebarRules::CollapseSource source = SidebarRules::collapseSource(m_settings->state());
    if (source == m_source)
        return;
    m_source = source;
    setState(SidebarRules::collapsedFor(m_source));
}
