#pragma once

#include "presentation/widgets/record_tabs/record_list_row.h"

#include <QAbstractListModel>
#include <QList>

#include <optional>

// The rows of a record list tab and which of them is selected. The selection is an id, so it
// stays on its row across reloads and is simply not shown while its row is not listed.
class RecordListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { rowRole = Qt::UserRole + 1, selectedRole };

    using QAbstractListModel::QAbstractListModel;

    void setRows(QList<RecordListRow> rows);
    const QList<RecordListRow>& rows() const { return m_rows; }

    void setSelectedId(std::optional<int> id);
    std::optional<int> selectedId() const { return m_selectedId; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Display: the title; tooltip; rowRole: the RecordListRow; selectedRole: a bool.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<RecordListRow> m_rows;
    std::optional<int> m_selectedId;
};

Q_DECLARE_METATYPE(RecordListRow)
