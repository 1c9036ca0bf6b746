#pragma once

#include "data/models/bill_item.h"
#include "data/models/json.h"
#include "data/providers/async_list_notifier.h"

#include <nlohmann/json.hpp>

#include <QDialog>
#include <QList>

#include <vector>

class BillEditorSource;
class EditField;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class SearchField;
class UnsavedChangesQuestion;

// "Ajouter un produit": a new line of a bill. Its label is the text of the product search, which
// from 3 characters on lists the tenant's products; picking one fills the label, the description
// and the unit price. "Ajouter" (or Ctrl+S) accepts only a whole quantity and a numeric price
// ("," read as "."), and tells an amber message otherwise; "Fermer" or Escape adds nothing, once
// the user agrees to drop what was typed.
class BillLineDialog : public QDialog
{
    Q_OBJECT
public:
    // `source` outlives the dialog.
    BillLineDialog(BillEditorSource* source, QWidget* parent = nullptr);

    // The line as typed; meaningful once the dialog was accepted.
    const BillItem& line() const { return m_line; }

    QLineEdit* searchField() const;
    QListWidget* resultList() const { return m_results; }
    EditField* descriptionField() const { return m_description; }
    EditField* quantityField() const { return m_quantity; }
    EditField* priceField() const { return m_price; }
    QCheckBox* taxBox() const { return m_taxes; }
    QPushButton* addButton() const { return m_add; }

    // The product search of `text` (nothing under 3 characters but clearing the list).
    void searchProducts(const QString& text);
    // Fills the line's fields from the listed product `index`.
    void pickProduct(int index);
    // Closes, adding nothing, asking first when something was typed.
    void reject() override;

private:
    void _tryAdd();
    void _showResults();

    BillEditorSource* m_source;
    BillItem m_line;
    std::vector<Json> m_products;
    LatestLoadNotifier<std::vector<Json>> m_searches;
    SearchField* m_search;
    QListWidget* m_results;
    EditField* m_description;
    EditField* m_quantity;
    EditField* m_price;
    QCheckBox* m_taxes;
    QPushButton* m_add;
    UnsavedChangesQuestion* m_closeQuestion = nullptr;
};
