/*
 * Runs a record tab as a loop through the tab notifier. create() picks the subclass, whose
 * constructor makes a general tab under the stack and passes it to build(), which adds one button
 * and one view per spec. A button click only asks the notifier for another index; the notifier's
 * change signal comes back to _follow(), which looks up this tab and lets _apply() redraw when
 * something drawn has changed. m_specs, the buttons, m_subTabs and the stack's pages share one
 * order, so a single index serves all four.
 */
#include "presentation/pages/record/record_detail_view.h"

#include "config/themes/record_look.h"
#include "data/providers/app_container.h"
#include "data/providers/tab_notifier.h"
#include "presentation/pages/record/client_detail_view.h"
#include "presentation/pages/record/company_detail_view.h"
#include "presentation/pages/record/product_detail_view.h"
#include "presentation/pages/record/sub_tab_bar.h"
#include "presentation/widgets/record_tabs/record_tabs.h"
#include "presentation/widgets/shared/record_sub_tab.h"
#include "presentation/widgets/tab_button.h"

#include <QApplication>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Whether two states of one tab would draw the same view.
bool drawsAlike(const AppTab& a, const AppTab& b)
{
    // The entities are shared pointers, so this compares identity: a record replaced by an equal
    // copy still counts as a change. A further AppTab field that the view starts to draw must be
    // added here, or _follow() will skip its changes.
    return a.entity == b.entity && a.activeSubTabIndex == b.activeSubTabIndex
        && a.generalDirty == b.generalDirty && a.generalJustSaved == b.generalJustSaved
        && a.formDirty == b.formDirty && a.formJustSaved == b.formJustSaved;
}
} // namespace

RecordDetailView* RecordDetailView::create(
    AppContainer* container, const AppTab& tab, QWidget* parent)
{
    if (!tab.entity)
        return nullptr;
    switch (tab.type) {
    case TabType::client:
        return new ClientDetailView(container, tab, parent);
    case TabType::company:
        return new CompanyDetailView(container, tab, parent);
    case TabType::product:
        return new ProductDetailView(container, tab, parent);
    default:
        return nullptr;
    }
}

// The bar and the stack are created here, ahead of the pages, because a subclass needs
// subTabParent() for its general tab before it can call build().
RecordDetailView::RecordDetailView(AppContainer* container, const AppTab& tab, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_tabId(tab.id)
    , m_type(tab.type)
    , m_specs(RecordViewSpec::subTabsOf(tab.type))
    , m_bar(new SubTabBar(this))
    , m_stack(new QStackedWidget(this))
{
    // A click on its background takes the focus into the view, so that Control+S reaches it; Tab
    // goes to its controls instead, the view itself drawing no focus.
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);
}

RecordDetailView::~RecordDetailView() = default;

void RecordDetailView::build(RecordGeneralTab* general)
{
    // The tab is read afresh from the notifier; if it is no longer open, value() yields a default
    // AppTab instead of failing on a negative index.
    const int index = m_container->tabProvider()->state().indexOf(m_tabId);
    const AppTab tab = m_container->tabProvider()->state().openedTabs.value(index);
    m_general = general;
    for (qsizetype i = 0; i < m_specs.size(); ++i) {
        const RecordSubTabSpec& spec = m_specs[i];
        const int position = static_cast<int>(i);
        m_bar->addButton(new TabButton(
            recordSubTabLabel(spec.kind), false, false, false,
            [this, position] { m_container->tabProvider()->updateSubTabIndex(m_tabId, position); },
            m_bar));
        // For a company tab with id 7, the cases page gets the storage key "case_comp_7"; the
        // general tab is already built and takes no key here.
        RecordSubTab* view = spec.kind == RecordSubTabKind::general
            ? general
            : RecordTabs::create(
                spec.kind, m_container, tab.entity, m_tabId, spec.storagePrefix + m_tabId, m_stack);
        m_subTabs.append(view);
        m_stack->addWidget(view);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_stack, 1);
    // Tab follows the screen: the sub-tab buttons first, then the controls of the sub-tab shown
    // (the views were built between the buttons).
    QWidget* before = this;
    for (TabButton* button : m_bar->buttons()) {
        QWidget::setTabOrder(before, button);
        before = button;
    }

    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    // The key works only while the focus is in this view or a child of it, so the views of other
    // tabs in the window do not compete for it.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    shortcut->setAutoRepeat(true);
    connect(shortcut, &QShortcut::activated, this, &RecordDetailView::saveShortcut);

    applyRecordLook(this);
    connect(m_container->tabProvider(), &NotifierBase::changed, this, &RecordDetailView::_follow);
    // Run from the subclass's constructor body, this first call already reaches the subclass's
    // onShown(), which a call in the base constructor could not do.
    _apply(tab);
}

QWidget* RecordDetailView::subTabParent() const
{
    return m_stack;
}

TabButton* RecordDetailView::button(int index) const
{
    return m_bar->buttons().value(index);
}

int RecordDetailView::currentIndex() const
{
    return m_stack->currentIndex();
}

void RecordDetailView::saveShortcut()
{
    // The one Control+S of the view saves the work of the sub-tab shown.
    RecordSubTab* shown = m_subTabs.value(m_stack->currentIndex());
    // With an empty stack the index is -1 and value() gives null, so the call goes on to the
    // general tab's path.
    if (shown && shown != m_general) {
        shown->saveShown();
        return;
    }
    if (m_general)
        m_general->saveEditingCards();
    onSaveShortcut();
}

void RecordDetailView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (isAncestorOf(QApplication::focusWidget()))
        return;
    // The button of the sub-tab shown draws the focus; the arrow keys move it along the bar.
    if (TabButton* current = m_bar->buttons().value(m_stack->currentIndex()))
        current->setFocus(Qt::OtherFocusReason);
    else
        setFocus();
}

void RecordDetailView::_follow()
{
    const TabState& state = m_container->tabProvider()->state();
    const int index = state.indexOf(m_tabId);
    if (index < 0)
        return;
    const AppTab& tab = state.openedTabs[index];
    if (m_shown && drawsAlike(*m_shown, tab))
        return;
    _apply(tab);
}

void RecordDetailView::_apply(const AppTab& tab)
{
    // Worked out before m_shown is overwritten; on the first call m_shown is empty, so the record
    // counts as new.
    const bool newRecord = !m_shown || m_shown->entity != tab.entity;
    m_shown = tab;
    onShown(tab);
    const QList<TabButton*>& buttons = m_bar->buttons();
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const RecordSubTabSpec& spec = m_specs[i];
        buttons[i]->setSelected(i == tab.activeSubTabIndex);
        buttons[i]->setDirty(RecordViewSpec::isDirty(tab, spec.dirty));
        buttons[i]->setJustSaved(RecordViewSpec::isJustSaved(tab, spec.saved));
    }
    if (newRecord && tab.entity) {
        for (RecordSubTab* view : std::as_const(m_subTabs))
            view->setRecord(tab.entity);
    }
    // An index outside the stack leaves the current page in place, and the check also guards the
    // lookup in buttons.
    if (tab.activeSubTabIndex >= 0 && tab.activeSubTabIndex < m_stack->count()) {
        m_stack->setCurrentIndex(tab.activeSubTabIndex);
        m_bar->ensureVisible(buttons[tab.activeSubTabIndex]);
    }
}
