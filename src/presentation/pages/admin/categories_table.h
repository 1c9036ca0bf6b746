#pragma once

#include "data/models/category.h"

#include <QList>
#include <QTableWidget>

// The table of the tab "Catégories": "Icône", "Nom", "Alias", "Couleur" and "Actions", one row
// per given category, in the given order.
class CategoriesTable : public QTableWidget
{
    Q_OBJECT
public:
    explicit CategoriesTable(const QList<Category>& rows, QWidget* parent = nullptr);

signals:
    void editRequested(int index);
    void deleteRequested(int index);
};
