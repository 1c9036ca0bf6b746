#include "presentation/widgets/record_tabs/billing/bill_row_list.h"

#include "config/themes/record_look.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/kit/lazy_batches.h"
#include "presentation/widgets/record_tabs/billing/bill_row.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {
// The time a batch asked for while the list scrolls may take to build its rows, and the rows it
// builds however long they take.
constexpr std::chrono::milliseconds batchTime(12);
constexpr qsizetype minimumBatch = 8;
} // namespace

BillRowList::BillRowList(QWidget* parent)
    : QScrollArea(parent)
    , m_column(new QWidget)
    , m_layout(new QVBoxLayout(m_column))
    , m_empty(new QLabel(QStringLiteral("Aucune facture"), m_column))
    , m_batches(new LazyBatches(this, [this] { return m_rows.size() < m_bills.size(); }))
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    m_empty->setTextFormat(Qt::PlainText);
    InkKeeper::keepText(m_empty, LookInk::dimmed(54));
    // The layout holds the "no bill" text, the rows, then a stretch.
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_empty, 0, Qt::AlignHCenter);
    m_layout->addStretch();
    setWidget(m_column);
    connect(m_batches, &LazyBatches::moreWanted, this, &BillRowList::_buildAskedBatch);
}

void BillRowList::setBills(QList<Bill> bills)
{
    m_bills = std::move(bills);
    const qsizetype built = m_rows.size();
    // The rows built stay up to the list's length (a first batch at least), with new bills.
    const qsizetype kept = std::min(m_bills.size(), std::max<qsizetype>(built, batchSize));
    for (qsizetype index = 0; index < std::min(built, kept); ++index)
        m_rows.at(index)->setBill(m_bills.at(index));
    while (m_rows.size() > kept)
        delete m_rows.takeLast();
    // A holder left empty goes too.
    while (!m_batchHolders.isEmpty() && m_batchHolders.last()->layout()->isEmpty())
        delete m_batchHolders.takeLast();
    _buildUpTo(kept);
    m_batches->setLastItem(m_rows.isEmpty() ? nullptr : m_rows.last());
    m_empty->setVisible(m_bills.isEmpty());
}

void BillRowList::_buildAskedBatch()
{
    _buildUpTo(m_rows.size() + batchSize, QDeadlineTimer(batchTime, Qt::PreciseTimer));
}

void BillRowList::_buildUpTo(qsizetype count, QDeadlineTimer deadline)
{
    const qsizetype wanted = std::min(count, m_bills.size());
    if (wanted <= m_rows.size())
        return;
    // Each batch comes in a holder of its own, shown once with its rows: the column's layout
    // sees one item more, and the rows built before are neither laid out again nor resized.
    auto* holder = new QWidget(m_column);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(m_layout->spacing());
    QWidget* before = m_rows.isEmpty() ? m_tabPredecessor.data() : m_rows.last();
    const qsizetype first = m_rows.size();
    for (qsizetype index = first; index < wanted; ++index) {
        if (index - first >= minimumBatch && deadline.hasExpired())
            break;
        auto* row = new BillRow(m_bills.at(index), holder);
        connect(row, &BillRow::openRequested, this, &BillRowList::openRequested);
        layout->addWidget(row);
        applyRecordLook(row);
        // Polished here, so that the time taken counts it.
        row->ensurePolished();
        m_rows.append(row);
        // A row added later still comes, for Tab, right after the row above it.
        if (before)
            setTabOrder(before, row);
        before = row;
    }
    LazyBatches::addBatch(m_column, holder);
    m_batchHolders.append(holder);
    m_batches->setLastItem(m_rows.last());
}
