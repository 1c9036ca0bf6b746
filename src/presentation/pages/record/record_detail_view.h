#pragma once

#include "data/providers/app_tab.h"
#include "presentation/pages/record/record_view_spec.h"

#include <QList>
#include <QWidget>

#include <optional>

class AppContainer;
class QStackedWidget;
class RecordGeneralTab;
class RecordSubTab;
class SubTabBar;
class TabButton;

// The content of a record's tab: the sub-tab bar over a stack of the sub-tab views, of which the
// one at the tab's activeSubTabIndex is shown. All sub-tab views are created with the view and
// kept, with their state, until the tab is closed. The shown sub-tab and the marks on the buttons
// are the tab's AppTab's: the view draws what it says, asks TabNotifier to change it, and follows
// only its own tab (another tab's change does nothing here). Once its tab is gone from the tab
// state it keeps what it showed. Control+S, while the focus is anywhere inside it, saves the work
// of the sub-tab shown: the general tab's cards that are in edit mode, the form's page. It is the
// view's one binding of the key: a second one inside it would make both ambiguous, and Qt would
// run neither.
class RecordDetailView : public QWidget
{
    Q_OBJECT
public:
    // The view for a tab of kind client (ClientDetailView), company (CompanyDetailView) or
    // product (ProductDetailView); null for any other kind or a tab without a record.
    static RecordDetailView* create(
        AppContainer* container, const AppTab& tab, QWidget* parent = nullptr);

    ~RecordDetailView() override;

    const QString& tabId() const { return m_tabId; }
    int subTabCount() const { return static_cast<int>(m_subTabs.size()); }
    RecordSubTab* subTab(int index) const { return m_subTabs.value(index); }
    RecordGeneralTab* generalTab() const { return m_general; }
    TabButton* button(int index) const;
    int currentIndex() const;
    // Runs Control+S's action for the sub-tab shown.
    void saveShortcut();

protected:
    RecordDetailView(AppContainer* container, const AppTab& tab, QWidget* parent);

    // Called once by the subclass's constructor with its general tab, built under
    // subTabParent(): fills the bar and the stack with every sub-tab view.
    void build(RecordGeneralTab* general);
    // The parent of the sub-tab views. A general tab built there is never moved into place:
    // under the window's style sheet, moving a built tree polishes all of it again.
    QWidget* subTabParent() const;
    // Each time the view is brought up to date with its AppTab.
    virtual void onShown(const AppTab& tab) { Q_UNUSED(tab); }
    // Control+S besides saving the cards.
    virtual void onSaveShortcut() { }

    AppContainer* container() const { return m_container; }
    // Takes the keyboard focus when shown, on the button of the sub-tab shown, so that Control+S
    // reaches the view and the focus shows.
    void showEvent(QShowEvent* event) override;

private:
    void _follow();
    void _apply(const AppTab& tab);

    AppContainer* m_container;
    QString m_tabId;
    TabType m_type;
    QList<RecordSubTabSpec> m_specs;
    std::optional<AppTab> m_shown;
    SubTabBar* m_bar;
    QStackedWidget* m_stack;
    RecordGeneralTab* m_general = nullptr;
    QList<RecordSubTab*> m_subTabs;
};
