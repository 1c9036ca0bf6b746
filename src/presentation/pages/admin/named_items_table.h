#pragma once

#include "data/models/named_reference_item.h"

#include <QList>
#include <QTableWidget>

// The table of the tabs "Types" and "Statuts": "Français", "Anglais", "Espagnol", "Alias",
// "Couleur" and "Actions", one row per given type or status, in the given order. A deleted row's
// names are dimmed and struck through; a shared system row has only the lock.
class NamedItemsTable : public QTableWidget
{
    Q_OBJECT
public:
    explicit NamedItemsTable(
        const QList<const NamedReferenceItem*>& rows, QWidget* parent = nullptr);

signals:
    // The index, in the given rows, of the row whose button was pressed.
    void editRequested(int index);
    void deleteRequested(int index);
};
