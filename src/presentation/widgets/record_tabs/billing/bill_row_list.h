#pragma once

#include "data/models/bill.h"

#include <QDeadlineTimer>
#include <QList>
#include <QPointer>
#include <QScrollArea>

class BillRow;
class LazyBatches;
class QLabel;
class QVBoxLayout;

// One panel's bills as a scrolled column of rows, or "Aucune facture" when there are none. The
// rows are built as they are needed: a first batch at once, then a batch more whenever the
// column is scrolled to within a page of its end, shows no scroll bar yet, or Tab reaches its
// last row. A batch asked for that way holds up to `batchSize` rows, fewer when building them
// takes longer than a few milliseconds, and a batch asked for while one was built in the same
// turn of the event loop waits for the next turn, once the list has painted: the list does not
// freeze while it is scrolled. A period of thousands of bills therefore opens at once, holding rows
// for what the user has looked at only. A new list gives the rows already built their new bills.
class BillRowList : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int batchSize = 40;

    explicit BillRowList(QWidget* parent = nullptr);

    // Shows `bills`, in their order.
    void setBills(QList<Bill> bills);
    const QList<Bill>& bills() const { return m_bills; }
    // The rows built so far, in order: the first bills of the list.
    const QList<BillRow*>& rows() const { return m_rows; }
    // The widget that Tab leaves for the first row.
    void setTabPredecessor(QWidget* widget) { m_tabPredecessor = widget; }

signals:
    void openRequested(const Bill& bill);

private:
    // Builds the batch asked for, within the time a batch may take.
    void _buildAskedBatch();
    // Builds rows until `count` bills have one (or every bill has), or until `deadline` once a
    // batch holds a few rows.
    void _buildUpTo(qsizetype count, QDeadlineTimer deadline = QDeadlineTimer::Forever);

    QList<Bill> m_bills;
    QWidget* m_column;
    QVBoxLayout* m_layout;
    QList<BillRow*> m_rows;
    // The holders of the rows, one per batch built.
    QList<QWidget*> m_batchHolders;
    QLabel* m_empty;
    QPointer<QWidget> m_tabPredecessor;
    LazyBatches* m_batches;
};
