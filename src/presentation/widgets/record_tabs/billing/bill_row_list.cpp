#include "presentation/widgets/record_tabs/billing/bill_row_list.h"

#include "config/themes/fixed_palette.h"
#include "config/themes/record_look.h"
#include "presentation/kit/lazy_batches.h"
#include "presentation/widgets/record_tabs/billing/bill_row.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

BillRowList::BillRowList(QWidget* parent)
    : QScrollArea(parent)
    , m_column(new QWidget)
    , m_rows(new QVBoxLayout(m_column))
    , m_empty(new QLabel(QStringLiteral("Aucune facture"), m_column))
    , m_batches(new LazyBatches(this, [this] { return _builtCount() < m_bills.size(); }))
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    m_empty->setTextFormat(Qt::PlainText);
    QPalette palette = m_empty->palette();
    palette.setColor(QPalette::WindowText, FixedPalette::white(54));
    m_empty->setPalette(palette);
    // The layout holds the "no bill" text, the rows, then a stretch.
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->addWidget(m_empty, 0, Qt::AlignHCenter);
    m_rows->addStretch();
    setWidget(m_column);
    connect(m_batches, &LazyBatches::moreWanted, this,
        [this] { _buildUpTo(_builtCount() + batchSize); });
}

void BillRowList::setBills(QList<Bill> bills)
{
    m_bills = std::move(bills);
    const int built = _builtCount();
    // The rows built stay up to the list's length (a first batch at least), with new bills.
    const int kept = static_cast<int>(
        std::min<qsizetype>(m_bills.size(), std::max(built, static_cast<int>(batchSize))));
    for (int index = 0; index < std::min(built, kept); ++index)
        _rowAt(index)->setBill(m_bills.at(index));
    for (int index = built - 1; index >= kept; --index)
        delete _rowAt(index);
    _buildUpTo(kept);
    m_empty->setVisible(m_bills.isEmpty());
}

QList<BillRow*> BillRowList::rows() const
{
    QList<BillRow*> built;
    for (int index = 0; index < _builtCount(); ++index)
        built.append(_rowAt(index));
    return built;
}

BillRow* BillRowList::_rowAt(int index) const
{
    return static_cast<BillRow*>(m_rows->itemAt(index + 1)->widget());
}

int BillRowList::_builtCount() const
{
    return m_rows->count() - 2;
}

void BillRowList::_buildUpTo(int count)
{
    const int wanted = static_cast<int>(std::min<qsizetype>(count, m_bills.size()));
    for (int index = _builtCount(); index < wanted; ++index) {
        auto* row = new BillRow(m_bills.at(index));
        connect(row, &BillRow::openRequested, this, &BillRowList::openRequested);
        m_rows->insertWidget(m_rows->count() - 1, row);
        applyRecordLook(row);
        // A row added later still comes, for Tab, right after the row above it.
        QWidget* before = index > 0 ? _rowAt(index - 1) : m_tabPredecessor.data();
        if (before)
            setTabOrder(before, row);
    }
    const int built = _builtCount();
    m_batches->setLastItem(built > 0 ? _rowAt(built - 1) : nullptr);
}
