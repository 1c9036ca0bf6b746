/*
 * Builds a dialog that lists the categories in a drop-down and, below it, the templates of the
 * selected one. The constructor lays out the widgets, connects them and fills the list once; after
 * that, each change of category runs _showTemplates again. That method keeps m_shown and the list
 * rows in the same order, and the activation handler relies on this to turn a clicked row back
 * into its template. The choice is stored before the dialog is accepted, so a caller can read it
 * as soon as the dialog closes.
 */
#include "presentation/widgets/record_tabs/forms/new_form_dialog.h"

#include "presentation/kit/app_icon.h"
#include "presentation/kit/dialog_heading.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

NewFormDialog::NewFormDialog(
    QList<Category> categories, QList<FormModel> templates, QWidget* parent)
    : QDialog(parent)
    , m_categoryRows(std::move(categories))
    , m_templates(std::move(templates))
    , m_categories(new QComboBox(this))
    , m_list(new QListWidget(this))
    , m_none(new QLabel(QStringLiteral("Aucun modèle dans cette catégorie"), this))
{
    setWindowTitle(QStringLiteral("Nouveau formulaire"));
    setFixedWidth(500);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dialogHeading(this));
    layout->addWidget(new QLabel(QStringLiteral("Choisir une catégorie :"), this));
    // Filled before currentIndexChanged is connected: adding the first item already moves the
    // index from -1 to 0.
    for (const Category& category : m_categoryRows)
        m_categories->addItem(category.name.value_or(QString()));
    layout->addWidget(m_categories);
    layout->addWidget(new QLabel(QStringLiteral("Modèles disponibles :"), this));
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);
    m_list->setMaximumHeight(300);
    layout->addWidget(m_list);
    layout->addWidget(m_none);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_categories, &QComboBox::currentIndexChanged, this, &NewFormDialog::_showTemplates);
    // The row number is the index in m_shown, so the list must not be sorted or filtered on its
    // own.
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        m_chosen = m_shown.value(m_list->row(item));
        accept();
    });
    // A single click is passed on as an activation, also where the platform's style activates on a
    // double click.
    connect(m_list, &QListWidget::itemClicked, m_list, &QListWidget::itemActivated);
    // The first category was selected before the connection, so its templates are listed by hand
    // here.
    _showTemplates();
}

void NewFormDialog::_showTemplates()
{
    // Both are emptied together, or rows would point at templates of the category before.
    m_list->clear();
    m_shown.clear();
    const int index = m_categories->currentIndex();
    // The index is -1 when there are no categories: m_shown stays empty and the "Aucun modèle"
    // label shows.
    if (index >= 0 && index < m_categoryRows.size()) {
        const int categoryId = m_categoryRows.at(index).id.value_or(0);
        for (const FormModel& form : m_templates) {
            if (form.idCategory == categoryId)
                m_shown.append(form);
        }
    }
    for (const FormModel& form : m_shown) {
        m_list->addItem(
            new QListWidgetItem(AppIcon::icon(AppIcon::Glyph::pdf, QColor(0x1E, 0x88, 0xE5)),
                form.name + QStringLiteral(" (") + form.lang + QStringLiteral(")")));
    }
    // Exactly one of the list and the label is visible.
    m_list->setVisible(!m_shown.isEmpty());
    m_none->setVisible(m_shown.isEmpty());
}
