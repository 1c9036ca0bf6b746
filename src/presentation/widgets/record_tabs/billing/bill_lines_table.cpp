/*
 * Keeps the lines of a bill and shows them in a table where they can be added and removed but not
 * edited in place. Row n of the table stands for m_lines[n], and each method that changes one has
 * to keep the other in step. A new line comes from BillLineDialog and is appended at the end; a
 * removed one leaves both, and is remembered in m_removed if it was stored. Both changes emit
 * edited(), while the first filling and adoptSaved() do not.
 */
#include "presentation/widgets/record_tabs/billing/bill_lines_table.h"

#include "config/themes/fixed_palette.h"
#include "config/themes/record_look.h"
#include "data/models/decimal_text.h"
#include "data/services/run_for.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/kit/focus_chain.h"
#include "presentation/widgets/record_tabs/billing/bill_editor_parts.h"
#include "presentation/widgets/record_tabs/billing/bill_line_dialog.h"
#include "presentation/widgets/record_tabs/billing/bill_totals.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {
// The last of the seven columns; its header is empty. The buttons are looked up here by row.
constexpr int removeColumn = 6;
}

BillLinesTable::BillLinesTable(BillEditorSource* source, QList<BillItem> lines, QWidget* parent)
    : QWidget(parent)
    , m_source(source)
    , m_lines(std::move(lines))
{
    auto* column = new QVBoxLayout(this);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(billSectionTitle(QStringLiteral("PRODUITS ET SERVICES"), this));
    m_add = billIconButton(AppIcon::Glyph::add, QStringLiteral("Ajouter un produit"), this);
    titleRow->addWidget(m_add);
    titleRow->addStretch();
    column->addLayout(titleRow);
    m_table = new QTableWidget(0, 7, this);
    m_table->setHorizontalHeaderLabels({ QStringLiteral("Produit"), QStringLiteral("Description"),
        QStringLiteral("Qté"), QStringLiteral("Prix (HT)"), QStringLiteral("Taxes"),
        QStringLiteral("Total"), QString() });
    m_table->verticalHeader()->hide();
    // The cells only display: a changed cell would not reach m_lines.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    // The arrows move between the cells; Tab leaves the table for the editor's next control.
    m_table->setTabKeyNavigation(false);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_table->setMinimumHeight(180);
    column->addWidget(m_table, 1);
    connect(m_add, &QPushButton::clicked, this, &BillLinesTable::_addLine);
    _render();
}

// Replaces the data without touching the table or emitting edited(). The new lines must therefore
// have the count and order of the rows shown, or a delete button would remove another line than
// its own.
void BillLinesTable::adoptSaved(QList<BillItem> lines, QList<BillItem> removed)
{
    m_lines = std::move(lines);
    m_removed = std::move(removed);
}

void BillLinesTable::removeLine(int index)
{
    if (index < 0 || index >= m_lines.size())
        return;
    const BillItem line = m_lines.takeAt(index);
    // Only a line with an id exists on the server and has to be deleted there. A line added and
    // removed before any save just disappears.
    if (line.id)
        m_removed.append(line);
    m_table->removeRow(index);
    emit edited();
}

// Returns while the line dialog is still open; the line is appended when its result arrives.
void BillLinesTable::_addLine()
{
    auto* dialog = new BillLineDialog(m_source, this);
    const QPointer<BillLineDialog> lineDialog(dialog);
    runFor(
        this, openAndAwaitResult(dialog),
        [this, lineDialog](int result) {
            // The dialog may be gone by then, which the QPointer shows as null. After any result
            // but Accepted, line() holds nothing to add.
            if (lineDialog && result == QDialog::Accepted)
                _append(lineDialog->line());
        },
        QStringLiteral("Ajout de ligne"));
}

void BillLinesTable::_append(const BillItem& line)
{
    // The line goes in first because _fillRow() reads it from m_lines. With three rows, rowCount()
    // gives 3, which is also the new line's index.
    m_lines.append(line);
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    _fillRow(row);
    _orderRemoveButtons();
    emit edited();
}

void BillLinesTable::_render()
{
    // Going down to zero rows first clears the old cells and buttons, so no row keeps anything
    // from before.
    m_table->setRowCount(0);
    m_table->setRowCount(static_cast<int>(m_lines.size()));
    for (int row = 0; row < m_lines.size(); ++row)
        _fillRow(row);
    _orderRemoveButtons();
}

// Runs after rows are added, since each new row brings a new button. Removing a row needs no new
// order: the remaining buttons keep theirs.
void BillLinesTable::_orderRemoveButtons()
{
    QList<QWidget*> stops;
    for (int row = 0; row < m_table->rowCount(); ++row)
        stops << m_table->cellWidget(row, removeColumn);
    if (stops.isEmpty())
        return;
    // A button made once the editor stands joins the window's chain at its end, after
    // "ENREGISTRER". The buttons lie inside the table, which has no focus proxy: Qt places the
    // first right after the table itself (FocusChain::link leaves a control inside another
    // where it is).
    QWidget::setTabOrder(m_table, stops.first());
    FocusChain::link(stops);
}

void BillLinesTable::_fillRow(int row)
{
    const BillItem& line = m_lines.at(row);
    auto* name = new QTableWidgetItem(line.name);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    // The columns cut long texts: their tooltips hold them whole, as plain text.
    name->setToolTip(Qt::convertFromPlainText(line.name));
    m_table->setItem(row, 0, name);
    // An unreadable line keeps its name and its delete button; only the columns between them
    // differ.
    if (line.unreadable) {
        _fillUnreadableRow(row);
    } else {
        auto* description = new QTableWidgetItem(line.description);
        description->setToolTip(Qt::convertFromPlainText(line.description));
        m_table->setItem(row, 1, description);
        m_table->setItem(row, 2, new QTableWidgetItem(decimalText(line.quantity)));
        m_table->setItem(row, 3, new QTableWidgetItem(moneyText(line.unitPrice)));
        auto* taxes = new QTableWidgetItem;
        // Without Qt::ItemIsUserCheckable the box shows the tax setting but a click does not
        // change it.
        taxes->setFlags(Qt::ItemIsEnabled);
        taxes->setCheckState(line.taxable ? Qt::Checked : Qt::Unchecked);
        m_table->setItem(row, 4, taxes);
        m_table->setItem(row, 5, new QTableWidgetItem(moneyText(line.amount())));
    }
    QPushButton* remove = billRemoveButton();
    // Rows move up when a line above is removed: the button finds its row when clicked.
    connect(remove, &QPushButton::clicked, this, [this, remove] { removeLine(_rowOf(remove)); });
    // The table takes ownership of the button, which was made without a parent, and deletes it
    // with its row.
    m_table->setCellWidget(row, removeColumn, remove);
    applyRecordLook(remove);
}

void BillLinesTable::_fillUnreadableRow(int row)
{
    auto* description = new QTableWidgetItem(QStringLiteral("Ligne illisible"));
    description->setToolTip(QStringLiteral("Cette ligne ne peut pas être lue : elle est exclue des "
                                           "totaux et n'est pas modifiée à l'enregistrement."));
    description->setForeground(FixedPalette::redAccent());
    m_table->setItem(row, 1, description);
    // Quantity, price, taxes and total get a dash, so that no default value passes for a stored
    // one.
    for (int column = 2; column <= 5; ++column)
        m_table->setItem(row, column, new QTableWidgetItem(QStringLiteral("—")));
}

// Compares the button itself, as a row number kept from its creation would be out of date after a
// removal above it. removeLine() ignores the -1.
int BillLinesTable::_rowOf(const QWidget* removeButton) const
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (m_table->cellWidget(row, removeColumn) == removeButton)
            return row;
    }
    return -1;
}
