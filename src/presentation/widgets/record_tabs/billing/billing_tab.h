#pragma once

#include "data/models/bill.h"
#include "data/models/billing_period.h"
#include "data/providers/billing_holder.h"
#include "presentation/widgets/record_tabs/billing/bill_edit_dialog.h"
#include "presentation/widgets/shared/record_sub_tab.h"

#include <QPointer>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AppContainer;
class BillRowList;
class FailedLoadPanel;
class QBoxLayout;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The bills sub-tab ("FACTURATION") of a contact or a company: the record's bills of a chosen
// period, in two panels, "VENTES" (where the record sells) and "DÉPENSES" (where it buys), with
// the sums of both and the balance. It opens the bill editor on a bill, or on a new sale, expense
// or quote ("SOUMISSION"), and loads again after each save.
//
// Its bills, period and loading state are held by a BillingHolder, which it renders and to which
// it forwards the user's choices; every bill of the period is summed. The panels build their rows
// as they are scrolled, so that a period of thousands of bills opens at once. A failed load says
// so above the panels, with "Réessayer", and keeps the list shown.
class BillingTab : public RecordSubTab
{
    Q_OBJECT
public:
    // The narrowest tab that shows "VENTES" and "DÉPENSES" side by side; narrower, one above
    // the other.
    static constexpr int sideBySidePanelsWidth = 720;

    BillingTab(AppContainer* container, std::shared_ptr<const Entity> record,
        const QString& pageStorageKey, QWidget* parent = nullptr);

    BillingHolder* holder() const { return m_holder; }
    BillingDateFilter filter() const { return m_holder->filter(); }
    BillingPeriod period() const { return m_holder->period(); }
    const QList<Bill>& bills() const { return m_holder->bills(); }
    bool isLoading() const { return m_holder->isLoading(); }
    // Whether the loading ring covers the panels (it does while a load runs).
    bool isLoadingRingShown() const;

    QComboBox* periodChoice() const { return m_periodChoice; }
    QLabel* periodLabel() const { return m_periodLabel; }
    QPushButton* refreshButton() const { return m_refresh; }
    QPushButton* newSaleButton() const { return m_newSale; }
    QPushButton* newExpenseButton() const { return m_newExpense; }
    QString salesTotalText() const;
    QString expensesTotalText() const;
    QString balanceText() const;
    // The panels' rows built so far, for the sales and for the expenses: the first bills of
    // each panel (the others get theirs as the panel is scrolled).
    QList<class BillRow*> saleRows() const;
    QList<class BillRow*> expenseRows() const;
    BillRowList* saleList() const { return m_saleRows; }
    // Says that the last load failed, with "Réessayer"; hidden otherwise.
    FailedLoadPanel* loadFailure() const { return m_loadFailure; }
    // The editor open now, if any.
    BillEditDialog* currentEditor() const { return m_editor; }

    // Loads the bills of the current period.
    QCoro::Task<> loadBills();
    // Sets the period to `filter` (not custom) and loads.
    void chooseFilter(BillingDateFilter filter);
    // Sets the custom period and loads.
    void setCustomPeriod(const QDate& start, const QDate& end);
    // Opens the editor; completes when it closes.
    QCoro::Task<> openBillDialog(std::optional<Bill> bill, bool isExpense = false, int isQuote = 0);

    // The cap of the loads to come (BillingHolder::maxBills unless set).
    void setBillCap(int cap) { m_holder->setBillCap(cap); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The bills of the record that replaced the tab's are listed from the next load.
    void recordReplaced() override;

private:
    QWidget* _buildHeader();
    QWidget* _buildSummaryCards();
    QWidget* _buildLoadingCover();
    QWidget* _summaryCard(const QString& title, QLabel*& amount, const QColor& color);
    QWidget* _buildPanel(
        const QString& title, const QColor& color, QPushButton*& add, BillRowList*& rows);
    void _render();
    void _renderPeriod();
    // Opens the editor from a panel's "+" or row, unless a load runs under the ring.
    void _openFromPanels(std::optional<Bill> bill, bool isExpense, const QString& what);
    void _selectCustomDates();

    AppContainer* m_container;
    BillingHolder* m_holder;
    QPointer<BillEditDialog> m_editor;

    QComboBox* m_periodChoice;
    QLabel* m_periodLabel;
    QPushButton* m_refresh;
    QPushButton* m_quote;
    QLabel* m_salesTotal;
    QLabel* m_expensesTotal;
    QLabel* m_balance;
    FailedLoadPanel* m_loadFailure;
    QWidget* m_panels;
    QBoxLayout* m_panelRow;
    QWidget* m_loadingCover;
    QPushButton* m_newSale;
    QPushButton* m_newExpense;
    BillRowList* m_saleRows;
    BillRowList* m_expenseRows;
};
