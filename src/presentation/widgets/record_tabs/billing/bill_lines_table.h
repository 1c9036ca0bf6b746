#pragma once

#include "data/models/bill_item.h"

#include <QList>
#include <QWidget>

class BillEditorSource;
class QPushButton;
class QTableWidget;

// The lines of a bill in its editor, under "PRODUITS ET SERVICES": a table of the product, its
// description, quantity, unit price (HT), taxes and amount, with a delete button on each row.
// "Ajouter un produit" opens the line dialog and appends the line it gives. A stored line that
// could not be read is marked "Ligne illisible" and shows no amounts. A stored line that the user
// removes is kept apart, so that a save stores it deleted.
class BillLinesTable : public QWidget
{
    Q_OBJECT
public:
    BillLinesTable(BillEditorSource* source, QList<BillItem> lines, QWidget* parent = nullptr);

    const QList<BillItem>& lines() const { return m_lines; }
    // The stored lines that the user removed.
    const QList<BillItem>& removedLines() const { return m_removed; }
    // Takes the lines as a save left them (the stored ones carry their ids); the rows shown stay.
    void adoptSaved(QList<BillItem> lines, QList<BillItem> removed);

    QTableWidget* table() const { return m_table; }
    QPushButton* addButton() const { return m_add; }

    // Removes line `index` (nothing when there is none).
    void removeLine(int index);

signals:
    // The user added or removed a line.
    void edited();

private:
    void _addLine();
    void _append(const BillItem& line);
    void _render();
    void _fillRow(int row);
    // Tab goes from the table to the rows' delete buttons, in the rows' order.
    void _orderRemoveButtons();
    // The row of a stored line that could not be read: marked, no amounts.
    void _fillUnreadableRow(int row);
    // The row of the line whose delete button is `removeButton`, or -1.
    int _rowOf(const QWidget* removeButton) const;

    BillEditorSource* m_source;
    QList<BillItem> m_lines;
    QList<BillItem> m_removed;
    QPushButton* m_add;
    QTableWidget* m_table;
};
