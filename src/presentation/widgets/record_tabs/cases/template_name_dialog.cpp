/*
 * Asks for the name of a new note template and, when given a save function, stays open until that
 * save has succeeded. setSave must come before the dialog is used if the name is to be stored from
 * here; without it, acceptance simply closes the dialog. accept() starts the save, m_saving blocks
 * a second one meanwhile, and m_closed records that the user left before it ended. The same two
 * flags drive the entry in the list of unsaved work.
 */
#include "presentation/widgets/record_tabs/cases/template_name_dialog.h"

#include "data/providers/work_entry.h"
#include "data/services/run_for.h"
#include "presentation/kit/dialog_heading.h"
#include "presentation/kit/editor_keys.h"
#include "presentation/kit/unsaved_changes_question.h"
#include "presentation/widgets/shared/save_under_way.h"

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
    m_create = buttons->addButton(QStringLiteral("Créer"), QDialogButtonBox::AcceptRole);
    m_create->setDefault(true);
    // Both slots are virtual, so the buttons reach the overrides below and not the plain closing
    // of QDialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dialogHeading(this));
    layout->addWidget(m_name);
    layout->addWidget(buttons);
    m_name->setFocus();
    EditorKeys::install(this, m_create, [this] { return m_saving; });
    m_closeQuestion = new UnsavedChangesQuestion(this,
        QStringLiteral("Fermer sans créer le modèle ?"), [this] { return !name().isEmpty(); });
}

void TemplateNameDialog::setSave(UnsavedWorkList* list, Save save)
{
    m_save = std::move(save);
    // A later call replaces the save function only; a second entry and a second connection would
    // report the same work twice.
    if (m_work)
        return;
    // The typed name is work until the dialog closes: once the template is stored, or given up
    // (a save on its way is then said to be perhaps stored).
    m_work = new WorkEntry(
        list, EditorKind::noteTemplate, [this] { return _workName(); }, this);
    m_work->setUnsavedTest([this] { return !m_closed && !name().trimmed().isEmpty(); });
    connect(this, &QDialog::finished, m_work, [this] {
        // The flag is set before the entry is updated, so its unsaved test already answers false.
        // It also tells a save that ends later not to accept the dialog again.
        m_closed = true;
        m_work->setUnsaved(false);
        if (m_saving)
            SaveUnderWay::tellClosedDuringSave(_workName());
    });
}

QString TemplateNameDialog::name() const
{
    return m_name->text();
}

QString TemplateNameDialog::_workName() const
{
    return QStringLiteral("le modèle de note « %1 »").arg(name().trimmed());
}

void TemplateNameDialog::accept()
{
    if (!m_save) {
        QDialog::accept();
        return;
    }
    // A name made of blanks only is not saved, and pressing Enter during a save does not start
    // another.
    if (m_saving || name().trimmed().isEmpty())
        return;
    // The flag goes up before the save starts, so a repeated accept() stops at the check above.
    _setSaving(true);
    runFor(this, m_save(name().trimmed(), m_work->write()), [this](bool stored) {
        _setSaving(false);
        emit saveEnded(stored);
        // A failed save leaves the dialog open with its name for another try; saveEnded is sent in
        // both cases.
        if (stored && !m_closed)
            QDialog::accept();
    });
}

void TemplateNameDialog::reject()
{
    // The save on its way is told when it ends; the dialog says that it may be stored already.
    if (m_saving) {
        // Closing skips the question here, since the save can no longer be taken back. The handler
        // of finished then tells the user about it.
        QDialog::reject();
        return;
    }
    m_closeQuestion->closeOrAsk();
}

void TemplateNameDialog::_setSaving(bool saving)
{
    // The flag and the button change together: the disabled button shows the state, while the flag
    // also stops an accept() that comes by another way.
    m_saving = saving;
    m_create->setEnabled(!saving);
}
