/*
 * Gives a table of records its cell texts, headings, tool tips and the tint of deactivated rows.
 * The cell texts come from one function per column, handed to the base class at construction.
 * Changing the heading kind touches the header alone, since each cell follows its own record.
 */
#include "presentation/widgets/search/search_table_model.h"

#include "config/themes/visual_theme.h"
#include "data/providers/reference_data_notifier.h"
#include "presentation/kit/plain_tool_tip.h"
#include "presentation/widgets/shared/search_row_cells.h"

#include <QBrush>

namespace {
using Record = std::shared_ptr<const Entity>;

QList<TableColumn<Record>> cellColumns(const ReferenceDataNotifier* holder)
{
    // The column functions live on in the model, so they hold a QPointer: once the notifier is
    // destroyed they pass null instead of a dangling pointer.
    const QPointer<const ReferenceDataNotifier> referenceData(holder);
    QList<TableColumn<Record>> columns;
    for (int column = 0; column < SearchRowCells::columnCount; ++column)
        columns.append(
            TableColumn<Record>(QString(), [referenceData, column](const Record& record) {
                return record
                    ? QVariant(SearchRowCells::text(*record, column, referenceData.data()))
                    : QVariant();
            }));
    return columns;
}
} // namespace

SearchTableModel::SearchTableModel(const ReferenceDataNotifier* referenceData, QObject* parent)
    : RecordTableModel(cellColumns(referenceData), parent)
{
    QColor tint = lightTheme().error;
    tint.setAlpha(60);
    m_deletedTint = tint;
}

void SearchTableModel::setHeadingKind(SearchType type)
{
    if (type == m_type)
        return;
    m_type = type;
    // The number of columns is fixed, so announcing new headings is enough; without the signal a
    // view would go on showing the old ones.
    emit headerDataChanged(Qt::Horizontal, 0, SearchRowCells::columnCount - 1);
}

QVariant SearchTableModel::data(const QModelIndex& index, int role) const
{
    // The index is checked before recordAt uses it. A row is tinted for the value 1 exactly; a
    // missing isDeleted counts as 0.
    if (role == Qt::BackgroundRole && checkIndex(index, CheckIndexOption::IndexIsValid)) {
        const Record& record = recordAt(index);
        if (record && record->isDeleted.value_or(0) == 1)
            return QBrush(m_deletedTint);
        return {};
    }
    // The tip repeats the cell's display text, so a text cut by the column width can still be
    // read.
    if (role == Qt::ToolTipRole)
        return plainToolTip(RecordTableModel::data(index, Qt::DisplayRole).toString());
    return RecordTableModel::data(index, role);
}

QVariant SearchTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < SearchRowCells::columnCount)
        return SearchRowCells::headings(m_type).at(section);
    return RecordTableModel::headerData(section, orientation, role);
}
