/*
 * Keeps a stack of views in step with the tab provider's list. Each change signal leads to one
 * pass that builds views for new tab ids, drops those whose id is gone and then raises the active
 * one. The hash from tab id to view decides what is new, so a tab that keeps its id keeps its
 * widget.
 */
#include "presentation/widgets/main_content_area.h"

#include "data/providers/app_container.h"
#include "data/providers/tab_notifier.h"

#include <QSet>
#include <QStackedLayout>

MainContentArea::MainContentArea(AppContainer* container, ViewBuilder buildView, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_buildView(std::move(buildView))
    , m_tabs(container->tabProvider())
    , m_stack(new QStackedLayout(this))
{
    m_stack->setContentsMargins(0, 0, 0, 0);
    connect(m_tabs, &NotifierBase::changed, this, &MainContentArea::_tabsChanged);
    // Tabs already open at construction get their views here, without waiting for a change signal.
    _tabsChanged();
}

QWidget* MainContentArea::viewOf(const QString& tabId) const
{
    return m_views.value(tabId);
}

QWidget* MainContentArea::currentView() const
{
    return m_stack->currentWidget();
}

QWidget* MainContentArea::_buildTabContent(const AppTab& tab)
{
    QWidget* view = m_buildView(m_container, tab, this);
    view->setObjectName(tab.type == TabType::agenda ? QStringLiteral("agenda_view") : tab.id);
    return view;
}

void MainContentArea::_tabsChanged()
{
    if (!m_tabs)
        return;
    const TabState& state = m_tabs->state();
    QSet<QString> open;
    for (const AppTab& tab : state.openedTabs) {
        open.insert(tab.id);
        if (!m_views.contains(tab.id)) {
            QWidget* view = _buildTabContent(tab);
            m_views.insert(tab.id, view);
            m_stack->addWidget(view);
        }
    }
    // The iterator moves by hand because erase returns the next entry. With views A, B, C and open
    // tabs A, C, only B is removed.
    for (auto it = m_views.begin(); it != m_views.end();) {
        if (open.contains(it.key())) {
            ++it;
            continue;
        }
        // Later, not now: the tab may have been closed from inside its own view.
        m_stack->removeWidget(it.value());
        it.value()->hide();
        it.value()->deleteLater();
        it = m_views.erase(it);
    }
    // An index outside the list, as when no tab is open, leaves the stack's choice alone.
    if (state.activeIndex >= 0 && state.activeIndex < state.openedTabs.size())
        m_stack->setCurrentWidget(m_views.value(state.openedTabs.at(state.activeIndex).id));
}
