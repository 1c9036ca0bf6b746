#pragma once

#include "data/models/item.h"

#include <QDialog>
#include <QList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class QLineEdit;
class QListWidget;

// "Rechercher un produit": a field "Nom ou Ref" whose every change of 3 characters or more
// searches the products, and the list of those found. An answer is shown only when the field
// still holds the text it was asked for, so a late answer to an older text is dropped. A tap on
// a product chooses it and closes the dialog, as Enter does on the current one (Down and Up move
// it, Escape closes the list: PickerListKeys).
class ProductPickerDialog : public QDialog
{
    Q_OBJECT
public:
    // Searches the products matching a text.
    using Search = std::function<QCoro::Task<QList<std::shared_ptr<Entity>>>(QString)>;

    explicit ProductPickerDialog(Search search, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QListWidget* list() const { return m_list; }
    const QList<Item>& shown() const { return m_shown; }
    // The product tapped, once the dialog is accepted.
    const std::optional<Item>& chosen() const { return m_chosen; }

private:
    void _show(const QString& text, const QList<std::shared_ptr<Entity>>& found);

    Search m_search;
    QLineEdit* m_field;
    QListWidget* m_list;
    QList<Item> m_shown;
    std::optional<Item> m_chosen;
};
