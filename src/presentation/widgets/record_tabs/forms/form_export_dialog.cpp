/*
 * Asks the user to confirm an export, showing how many forms it covers and a destination path that
 * can be edited; the dialog exports nothing itself.
 */
#include "presentation/widgets/record_tabs/forms/form_export_dialog.h"

#include "presentation/kit/dialog_heading.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FormExportDialog::FormExportDialog(
    const QString& title, int count, const QString& path, QWidget* parent)
    : QDialog(parent)
    , m_path(new QLineEdit(path, this))
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dialogHeading(this));
    auto* countLine = new QLabel(
        QStringLiteral("Nombre de formulaires à exporter : <b>%1</b>").arg(count), this);
    // Needed for the bold tag; the only inserted part is an integer, so no outside markup can get
    // in.
    countLine->setTextFormat(Qt::RichText);
    layout->addWidget(countLine);
    layout->addWidget(new QLabel(QStringLiteral("Chemin de destination :"), this));
    m_path->setMinimumWidth(420);
    layout->addWidget(m_path);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    buttons->addButton(QStringLiteral("Confirmer l'export"), QDialogButtonBox::AcceptRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString FormExportDialog::path() const
{
    // Reads the field as it stands, with no trimming or check: it may be empty, and it holds edits
    // even after a cancel.
    return m_path->text();
}
