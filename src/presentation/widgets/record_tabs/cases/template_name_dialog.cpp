#include "presentation/widgets/record_tabs/cases/template_name_dialog.h"

#include "presentation/kit/dialog_heading.h"
#include "presentation/kit/editor_keys.h"
#include "presentation/kit/unsaved_changes_question.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TemplateNameDialog::TemplateNameDialog(QWidget* parent)
    : QDialog(parent)
    , m_name(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Créer un modèle de note"));
    m_name->setPlaceholderText(QStringLiteral("Nom du modèle (ex: Compte-rendu type)"));
    // Wide enough for the whole hint.
    m_name->setMinimumWidth(
        m_name->fontMetrics().horizontalAdvance(m_name->placeholderText()) + 48);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    QPushButton* create = buttons->addButton(QStringLiteral("Créer"), QDialogButtonBox::AcceptRole);
    create->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dialogHeading(this));
    layout->addWidget(m_name);
    layout->addWidget(buttons);
    m_name->setFocus();
    EditorKeys::install(this, create);
    m_closeQuestion = new UnsavedChangesQuestion(this,
        QStringLiteral("Fermer sans créer le modèle ?"), [this] { return !name().isEmpty(); });
}

void TemplateNameDialog::reject()
{
    m_closeQuestion->closeOrAsk();
}

QString TemplateNameDialog::name() const
{
    return m_name->text();
}
