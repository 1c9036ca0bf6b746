#pragma once

#include "data/providers/search_state.h"
#include "presentation/widgets/shared/record_table_model.h"

#include <QColor>

class ReferenceDataNotifier;

// The rows of one search table: one record a row, its cells by the record's own kind, under the
// headings of the kind shown in the panel. A deactivated record's row is tinted red.
class SearchTableModel : public RecordTableModel<std::shared_ptr<const Entity>>
{
public:
    SearchTableModel(const ReferenceDataNotifier* referenceData, QObject* parent = nullptr);

    void setHeadingKind(SearchType type);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    SearchType m_type = SearchType::client;
    QColor m_deletedTint;
};
