/*
 * Serves the rows to the view and delegate, keeping the selected id apart from the rows so that
 * replacing them leaves it unchanged.
 */
#include "presentation/widgets/record_tabs/record_list_model.h"

#include "presentation/kit/plain_tool_tip.h"

void RecordListModel::setRows(QList<RecordListRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void RecordListModel::setSelectedId(std::optional<int> id)
{
    if (id == m_selectedId)
        return;
    m_selectedId = id;
    // Repaints all rows instead of looking up the old and new positions; an empty list has no last
    // index to name.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), { selectedRole });
}

int RecordListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const RecordListRow& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.title;
    case Qt::ToolTipRole:
        return plainToolTip(row.toolTip);
    case rowRole:
        return QVariant::fromValue(row);
    case selectedRole:
        // An unset id equals no row's id, not even 0.
        return m_selectedId == row.id;
    default:
        return {};
    }
}
