/*
 * Builds the tab's widgets once, then redraws them from one place, _render, whenever the
 * BillingHolder reports a change. The user's choices go the other way: the period, the refresh
 * button, a retry and a saved bill call the holder, and the widgets change only when its signal
 * comes back. The builders hand their labels, buttons and lists to the members through reference
 * parameters, so they must run before the connections and the first _render. The editor opens
 * through openBillDialog, which derives its input from the opened bill or, for a new one, from the
 * button pressed.
 */
#include "presentation/widgets/record_tabs/billing/billing_tab.h"

#include "config/themes/fixed_palette.h"
#include "config/themes/record_look.h"
#include "data/models/billing_summary.h"
#include "data/models/entity.h"
#include "data/providers/bill_editor_source.h"
#include "data/services/detached_task.h"
#include "data/services/run_for.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/busy_indicator.h"
#include "presentation/kit/date_picker_dialog.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/kit/elided_label.h"
#include "presentation/kit/failed_load_panel.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/widgets/record_tabs/billing/bill_edit_dialog.h"
#include "presentation/widgets/record_tabs/billing/bill_numbering.h"
#include "presentation/widgets/record_tabs/billing/bill_row.h"
#include "presentation/widgets/record_tabs/billing/bill_row_list.h"
#include "presentation/widgets/record_tabs/billing/bill_totals.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Plain text keeps a caption or an amount from being read as markup. The ink is handed to
// InkKeeper rather than set in the palette here.
QLabel* billingTabText(const QString& text, LookInk::Ink ink, QWidget* parent, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    InkKeeper::keepText(label, std::move(ink));
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// 5 March 2024 gives "05/03/2024"; an invalid moment gives an empty text.
QString billingDayText(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// The base class takes the parameter `record` by move before the members are initialised, so the
// holder's owner is read through this->record(): the bare name would by then be an empty pointer.
BillingTab::BillingTab(AppContainer* container, std::shared_ptr<const Entity> record,
    const QString& pageStorageKey, QWidget* parent)
    : RecordSubTab(std::move(record), pageStorageKey, parent)
    , m_container(container)
    , m_holder(new BillingHolder(container, BillOwner::of(*this->record()), this))
{
    auto* column = new QVBoxLayout(this);
    column->addWidget(_buildHeader());
    column->addWidget(_buildSummaryCards());
    m_loadFailure = new FailedLoadPanel(this);
    column->addWidget(m_loadFailure);
    connect(m_loadFailure, &FailedLoadPanel::retryRequested, m_holder, &BillingHolder::reload);
    // The panels and, over them while a load runs, the loading ring share one cell.
    auto* body = new QWidget(this);
    auto* cell = new QGridLayout(body);
    cell->setContentsMargins(0, 0, 0, 0);
    m_panels = new QWidget(body);
    m_panelRow = new QBoxLayout(QBoxLayout::LeftToRight, m_panels);
    QBoxLayout* panelRow = m_panelRow;
    panelRow->setContentsMargins(0, 0, 0, 0);
    // Both panels have a stretch of 1, so they share the row equally, or the height once
    // resizeEvent has stacked them. The call also sets m_newSale and m_saleRows, which the
    // connections below need.
    panelRow->addWidget(
        _buildPanel(QStringLiteral("VENTES"), FixedPalette::green(), m_newSale, m_saleRows), 1);
    panelRow->addWidget(_buildPanel(QStringLiteral("DÉPENSES"), FixedPalette::orange(),
                            m_newExpense, m_expenseRows),
        1);
    m_loadingCover = _buildLoadingCover();
    // Two widgets in the same grid cell overlap and get the same size, so the cover hides exactly
    // the panels; _render raises it to keep it on top.
    cell->addWidget(m_panels, 0, 0);
    cell->addWidget(m_loadingCover, 0, 0);
    column->addWidget(body, 1);

    connect(m_newSale, &QPushButton::clicked, this,
        [this] { _openFromPanels(std::nullopt, false, QStringLiteral("Vente")); });
    connect(m_newExpense, &QPushButton::clicked, this,
        [this] { _openFromPanels(std::nullopt, true, QStringLiteral("Dépense")); });
    // The quote button stands in the header, which the ring does not cover, so it opens the editor
    // directly instead of through _openFromPanels. The last argument, 1, marks the new bill as a
    // quote.
    connect(m_quote, &QPushButton::clicked, this, [this] {
        runDetached(openBillDialog(std::nullopt, false, 1), QStringLiteral("Soumission"));
    });
    connect(m_refresh, &QPushButton::clicked, m_holder, &BillingHolder::reload);
    connect(m_holder, &NotifierBase::changed, this, &BillingTab::_render);
    // Drawn once by hand, as the holder has not signalled anything yet. The load queued below
    // starts from the event loop, after this constructor has returned, so a bill cap set right
    // after construction still counts for it.
    _render();
    applyRecordLook(this);
    // The first load starts with the record's view, whichever sub-tab it shows.
    QMetaObject::invokeMethod(m_holder, &BillingHolder::reload, Qt::QueuedConnection);
}

// The holder keeps a BillOwner of its own, taken from the record at construction. Without this
// call, _render and openBillDialog would go on telling sales from expenses for the former record.
void BillingTab::recordReplaced()
{
    m_holder->setOwner(BillOwner::of(*record()));
}

// The limit itself still fits two panels: 720 wide puts them side by side, 719 stacks them.
// Setting the direction the layout already has changes nothing, so this can run on every resize.
void BillingTab::resizeEvent(QResizeEvent* event)
{
    RecordSubTab::resizeEvent(event);
    // Too narrow for two readable panels (a 1200-wide window with both sidebars open), the
    // expenses go under the sales, so that the bills' names keep their room.
    m_panelRow->setDirection(
        width() < sideBySidePanelsWidth ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

// Builds the line of controls and, under it, the period's label. The header has no parent until
// the constructor adds it to its layout, which adopts it.
QWidget* BillingTab::_buildHeader()
{
    auto* header = new QWidget;
    auto* lines = new QVBoxLayout(header);
    auto* row = new QHBoxLayout;
    lines->addLayout(row);
    auto* filterIcon = new QLabel(header);
    InkKeeper::keepPixmap(filterIcon, LookInk::dimmed(70),
        [](const QColor& ink) { return AppIcon::pixmap(AppIcon::Glyph::filter, 20, ink); });
    m_periodChoice = new QComboBox(header);
    for (BillingDateFilter filter : billingFilters())
        m_periodChoice->addItem(billingFilterLabel(filter), static_cast<int>(filter));
    // On its own line under the choice, where the tab's width is its own; cut with an ellipsis,
    // whole in its tooltip, only when even that line is too narrow.
    auto* periodLabel = new ElidedLabel(header);
    InkKeeper::keepText(periodLabel, LookInk::dimmed(70));
    m_periodLabel = periodLabel;
    m_refresh = new QPushButton(header);
    InkKeeper::keepGlyph(m_refresh, AppIcon::Glyph::refresh, LookInk::buttonText());
    m_refresh->setToolTip(QStringLiteral("Rafraîchir"));
    m_refresh->setAccessibleName(QStringLiteral("Rafraîchir"));
    m_refresh->setFlat(true);
    m_quote = new QPushButton(QStringLiteral("SOUMISSION"), header);
    InkKeeper::keepGlyph(
        m_quote, AppIcon::Glyph::quote, LookInk::readableOf(FixedPalette::amber()));
    row->addWidget(filterIcon);
    row->addWidget(m_periodChoice);
    row->addWidget(m_refresh);
    row->addStretch();
    row->addWidget(m_quote);
    lines->addWidget(m_periodLabel);
    // `activated` comes only from the user's own choice, not from setCurrentIndex. _renderPeriod
    // can therefore set the index after each change without starting another load.
    connect(m_periodChoice, &QComboBox::activated, this, [this](int index) {
        // The filter is read from the item's data, not from its position, so the order of
        // billingFilters() is free to change. The custom filter needs two dates first and takes
        // its own path.
        const auto filter = static_cast<BillingDateFilter>(m_periodChoice->itemData(index).toInt());
        if (filter == BillingDateFilter::custom)
            _selectCustomDates();
        else
            chooseFilter(filter);
    });
    return header;
}

// `amount` refers to one of the tab's label members: the card creates the label, and _render
// writes the sum into it later. Until then it shows the text of a zero amount.
QWidget* BillingTab::_summaryCard(const QString& title, QLabel*& amount, const QColor& color)
{
    auto* card = new QFrame;
    card->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(card);
    column->addWidget(billingTabText(title, LookInk::dimmed(70), card));
    amount = billingTabText(moneyText(0), LookInk::readableOf(color), card, true);
    QFont font = amount->font();
    // The size is taken from the label's own font, which already holds the bold set by
    // billingTabText, so the bold is kept: 10 pt bold becomes 14 pt bold.
    font.setPointSizeF(font.pointSizeF() * 1.4);
    amount->setFont(font);
    column->addWidget(amount);
    return card;
}

QWidget* BillingTab::_buildLoadingCover()
{
    // Opaque, so that the panels it covers do not show through.
    auto* cover = new QWidget;
    cover->setAutoFillBackground(true);
    auto* centre = new QVBoxLayout(cover);
    centre->addWidget(new BusyIndicator(cover), 0, Qt::AlignCenter);
    return cover;
}

// The sales and expenses cards take the same colours as their panels, green and orange, so that a
// sum is matched to its list at a glance.
QWidget* BillingTab::_buildSummaryCards()
{
    auto* cards = new QWidget;
    auto* row = new QHBoxLayout(cards);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(
        _summaryCard(QStringLiteral("Ventes Totales"), m_salesTotal, FixedPalette::green()));
    row->addWidget(
        _summaryCard(QStringLiteral("Dépenses Totales"), m_expensesTotal, FixedPalette::orange()));
    row->addWidget(_summaryCard(QStringLiteral("Solde"), m_balance, FixedPalette::blueAccent()));
    return cards;
}

// Creates the button and the list into the caller's members `add` and `rows`. The button is
// connected by the constructor, as what it opens differs per panel; the rows open the same way in
// both.
QWidget* BillingTab::_buildPanel(
    const QString& title, const QColor& color, QPushButton*& add, BillRowList*& rows)
{
    auto* panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(panel);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(billingTabText(title, LookInk::readableOf(color), panel, true));
    titleRow->addStretch();
    add = new QPushButton(panel);
    InkKeeper::keepGlyph(add, AppIcon::Glyph::add, LookInk::readableOf(color));
    add->setToolTip(QStringLiteral("Ajouter"));
    add->setAccessibleName(title + QStringLiteral(" +"));
    add->setFlat(true);
    titleRow->addWidget(add);
    column->addLayout(titleRow);
    rows = new BillRowList(panel);
    // Rows are built later, as the list is scrolled, so the list has to know which widget they
    // follow in the Tab order.
    rows->setTabPredecessor(add);
    // The `false` has no effect on an opened bill: openBillDialog works out from the bill and the
    // owner whether it is an expense, so one handler serves both panels.
    connect(rows, &BillRowList::openRequested, this,
        [this](const Bill& opened) { _openFromPanels(opened, false, QStringLiteral("Facture")); });
    column->addWidget(rows, 1);
    return panel;
}

// Also puts the choice back on the filter in force, which matters when the user picked the custom
// entry and then cancelled. findData gives -1 for a filter not in the list, which leaves the
// choice empty.
void BillingTab::_renderPeriod()
{
    const BillingPeriod shown = period();
    m_periodLabel->setText(QStringLiteral("Période : ") + billingDayText(shown.start)
        + QStringLiteral(" au ") + billingDayText(shown.end));
    m_periodChoice->setCurrentIndex(m_periodChoice->findData(static_cast<int>(filter())));
}

// Redraws everything from the holder's present state, so it can be called at any time and in any
// number. While a load runs it stops before the sums and the lists, which keep showing the former
// bills under the ring.
void BillingTab::_render()
{
    _renderPeriod();
    const bool loading = m_holder->isLoading();
    // The failure panel is settled before the panels' visibility, which reads its isHidden(). With
    // no bills and no load running, the empty panels show after a success and stay hidden after a
    // failure.
    const QList<Bill>& bills = m_holder->bills();
    // A failed load is told until a load replaces the bills.
    if (const std::optional<RequestFailure>& failure = m_holder->loadFailure())
        m_loadFailure->showFailure(failure->notice(BillingHolder::loadFailureHeading()));
    else
        m_loadFailure->clear();
    m_refresh->setEnabled(!loading);
    // A reload leaves the rows shown under the ring: hiding and showing them again would cost a
    // walk over all their widgets. Panels without rows are cheap to hide, and are.
    // Nor do empty panels show under a failed load: "Aucune facture" would not be true.
    m_panels->setVisible(!bills.isEmpty() || (!loading && m_loadFailure->isHidden()));
    m_loadingCover->setVisible(loading);
    if (loading) {
        // The cover shares its cell with the panels, so it must be the topmost of the two to hide
        // them.
        m_loadingCover->raise();
        return;
    }
    // The split depends on the owner as well as on the bills, since a bill is a sale or an expense
    // according to the side the record stands on.
    const BillingSummary summary = BillingSummary::of(bills, m_holder->owner());
    m_salesTotal->setText(moneyText(summary.salesTotal));
    m_expensesTotal->setText(moneyText(summary.expensesTotal));
    m_balance->setText(moneyText(summary.balance()));
    // No repaint runs before this returns: the rows' updates are drawn together afterwards.
    m_saleRows->setBills(summary.sales);
    m_expenseRows->setBills(summary.expenses);
}

// `what` names the action for runDetached. The bill is taken by value and moved on, so it does not
// depend on the row it came from, which a reload may replace while the editor is open.
void BillingTab::_openFromPanels(std::optional<Bill> bill, bool isExpense, const QString& what)
{
    // The panels stay in the Tab order under the ring, but what they show is being replaced.
    if (isLoading())
        return;
    runDetached(openBillDialog(std::move(bill), isExpense, 0), what);
}

// isVisible() is also false while the tab itself is not shown, even if a load is running;
// isLoading() answers for the load alone.
bool BillingTab::isLoadingRingShown() const
{
    return m_loadingCover->isVisible();
}

QString BillingTab::salesTotalText() const
{
    return m_salesTotal->text();
}

QString BillingTab::expensesTotalText() const
{
    return m_expensesTotal->text();
}

QString BillingTab::balanceText() const
{
    return m_balance->text();
}

QList<BillRow*> BillingTab::saleRows() const
{
    return m_saleRows->rows();
}

QList<BillRow*> BillingTab::expenseRows() const
{
    return m_expenseRows->rows();
}

// Lets a caller wait for the end of the load, where the buttons start one through reload and go
// on.
QCoro::Task<> BillingTab::loadBills()
{
    co_await m_holder->load();
}

void BillingTab::chooseFilter(BillingDateFilter filter)
{
    m_holder->chooseFilter(filter);
}

void BillingTab::setCustomPeriod(const QDate& start, const QDate& end)
{
    m_holder->setCustomPeriod(start, end);
}

// Asks for the start, then for the end, and gives the holder both at once: cancelling either
// picker leaves the period as it was.
void BillingTab::_selectCustomDates()
{
    // The choice shows the period in force until a new one is chosen.
    _renderPeriod();
    const QDate first(2020, 1, 1);
    const QDate last(2100, 1, 1);
    const QDate startShown = customPeriodStartShown(m_holder->customStart());
    runFor(
        this, pickDate(this, first, last, startShown, QStringLiteral("Début de la période")),
        [this, last](std::optional<QDate> start) {
            if (!start)
                return;
            // The chosen start is the earliest end offered, so the period cannot be reversed:
            // after 10 March 2024, the second picker runs from that day, a one-day period, to 1
            // January 2100.
            const QDate endShown = customPeriodEndShown(m_holder->customEnd(), *start);
            runFor(
                this, pickDate(this, *start, last, endShown, QStringLiteral("Fin de la période")),
                [this, from = *start](std::optional<QDate> end) {
                    if (end)
                        setCustomPeriod(from, *end);
                },
                QStringLiteral("Période"));
        },
        QStringLiteral("Période"));
}

// Gathers what the editor needs, opens it and waits for it to close. `isExpense` and `isQuote` are
// for a new bill; an existing one answers for itself, except that `isQuote` still stands in when
// the bill has no such value.
QCoro::Task<> BillingTab::openBillDialog(std::optional<Bill> bill, bool isExpense, int isQuote)
{
    const BillOwner& owner = m_holder->owner();
    BillEditorInput input;
    input.record = record();
    // A bill with isQuote 1 opened from a row, which passes 0, stays 1; a bill without the value
    // takes the 0.
    input.isQuote = bill ? bill->isQuote.value_or(isQuote) : isQuote;
    input.isExpense = bill ? owner.buysIn(*bill) : isExpense;
    input.startValue = BillNumbering::startValue(bills());
    // Moved last, because the lines above still read the bill.
    input.bill = std::move(bill);
    // The editor's constructor takes the source, so the source is created first, without a parent,
    // and then given to the editor, which deletes it when it is itself deleted.
    auto* source = new BillEditorSource(m_container);
    auto* editor = new BillEditDialog(m_container, source, std::move(input), this);
    source->setParent(editor);
    // m_editor is a QPointer, so currentEditor() turns null by itself once the dialog is deleted.
    m_editor = editor;
    connect(editor, &BillEditDialog::saved, m_holder, &BillingHolder::reload);
    co_await openAndAwaitResult(editor);
}
