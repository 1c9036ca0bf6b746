/*
 * Shows how many notes an export will contain and lets the user edit the destination before
 * confirming. The constructor wires the two buttons to the dialog's accept and reject. The caller
 * then reads path() after acceptance; nothing here checks the path or writes to it.
 */
#include "presentation/widgets/record_tabs/cases/notes_export_dialog.h"

#include "config/themes/look_ink.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/dialog_heading.h"
#include "presentation/kit/ink_keeper.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NotesExportDialog::NotesExportDialog(bool all, int count, const QString& path, QWidget* parent)
    : QDialog(parent)
    , m_path(new QLineEdit(path, this))
{
    setWindowTitle(
        all ? QStringLiteral("Exporter les notes filtrées") : QStringLiteral("Exporter la note"));
    setMinimumWidth(480);
    // Only a number is inserted into the rich text, so it needs no escaping.
    auto* countLabel
        = new QLabel(QStringLiteral("Nombre de notes à exporter : <b>%1</b>").arg(count), this);
    countLabel->setTextFormat(Qt::RichText);
    auto* caption = new QLabel(QStringLiteral("Chemin de destination :"), this);
    QFont small = caption->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    caption->setFont(small);
    // The buddy link ties the caption to the field, so that assistive tools can name it.
    caption->setBuddy(m_path);
    m_path->addAction(
        AppIcon::icon(AppIcon::Glyph::folderOpen, LookInk::dim(m_path->palette(), 54)),
        QLineEdit::TrailingPosition);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    QPushButton* confirm
        = buttons->addButton(QStringLiteral("Confirmer l'export"), QDialogButtonBox::AcceptRole);
    InkKeeper::keepGlyph(confirm, AppIcon::Glyph::checkCircle, LookInk::buttonText(), 18);
    // Pressing Enter in the path field confirms the export.
    confirm->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dialogHeading(this));
    layout->addWidget(countLabel);
    layout->addSpacing(12);
    layout->addWidget(caption);
    layout->addWidget(m_path);
    layout->addWidget(buttons);
}

QString NotesExportDialog::path() const
{
    // This is the field's current text, untrimmed, and not the path first proposed, so it must be
    // read while the dialog still exists.
    return m_path->text();
}
