#pragma once

#include "data/models/category.h"
#include "data/models/form_model.h"

#include <QDialog>
#include <QList>

#include <optional>

class QComboBox;
class QLabel;
class QListWidget;

// "Nouveau formulaire": a category of forms, then one of its templates. Tapping a template
// closes the dialog accepted; "Annuler" closes it rejected.
class NewFormDialog : public QDialog
{
    Q_OBJECT
public:
    NewFormDialog(
        QList<Category> categories, QList<FormModel> templates, QWidget* parent = nullptr);

    // The template tapped; none until one is.
    const std::optional<FormModel>& chosen() const { return m_chosen; }

private:
    void _showTemplates();

    QList<Category> m_categoryRows;
    QList<FormModel> m_templates;
    QList<FormModel> m_shown;
    std::optional<FormModel> m_chosen;
    QComboBox* m_categories;
    QListWidget* m_list;
    QLabel* m_none;
};
