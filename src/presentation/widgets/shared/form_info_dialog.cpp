/*
 * Shows four fields filled from the given FormInfo and answers their contents through value().
 * Saving accepts the dialog directly, whereas cancelling goes through the overridden reject(),
 * which leaves the decision to m_closeQuestion. That question calls back isChanged(), which in
 * turn relies on m_typed.
 */
#include "presentation/widgets/shared/form_info_dialog.h"

#include "presentation/kit/dialog_heading.h"
#include "presentation/kit/editor_keys.h"
#include "presentation/kit/note_field_keys.h"
#include "presentation/kit/typed_fields.h"
#include "presentation/kit/unsaved_changes_question.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FormInfoDialog::FormInfoDialog(const FormInfo& initial, QWidget* parent)
    : QDialog(parent)
    , m_name(new QLineEdit(initial.name, this))
    , m_description(new QLineEdit(initial.description, this))
    , m_note(new QPlainTextEdit(initial.note, this))
    , m_active(new QCheckBox(this))
    , m_typed(new TypedFields(this))
{
    setWindowTitle(QStringLiteral("Informations du formulaire"));
    m_active->setObjectName(QStringLiteral("activeSwitch"));
    m_active->setChecked(initial.isActive);
    m_note->setObjectName(QStringLiteral("noteField"));
    // Room for two lines of text and 12 pixels more: a line spacing of 16 gives 2 * 16 + 12 = 44.
    m_note->setFixedHeight(m_note->fontMetrics().lineSpacing() * 2 + 12);
    NoteFieldKeys::install(m_note);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nom du formulaire"), m_name);
    form->addRow(QStringLiteral("Description"), m_description);
    form->addRow(QStringLiteral("Note"), m_note);
    form->addRow(QStringLiteral("État (Actif / Inactif)"), m_active);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelButton"));
    QPushButton* save
        = buttons->addButton(QStringLiteral("Sauvegarder"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("saveButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // reject() is virtual, so connecting the base class's slot still runs the override below, and
    // the cancel button asks before it drops changes.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    EditorKeys::install(this, save);
    // reject() uses this pointer without a check, so it must be set before the dialog can be
    // closed.
    m_closeQuestion = new UnsavedChangesQuestion(this,
        QStringLiteral("Fermer sans enregistrer les informations du formulaire ?"),
        [this] { return isChanged(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dialogHeading(this));
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void FormInfoDialog::reject()
{
    // QDialog::reject() is not called here: whether the dialog closes, at once or after the user
    // agrees, is up to the question.
    m_closeQuestion->closeOrAsk();
}

// Comparing the fields is left to m_typed; this is also the test that the closing question runs.
bool FormInfoDialog::isChanged() const
{
    return m_typed->changed();
}

FormInfo FormInfoDialog::value() const
{
    // Line breaks or blanks left after the note's last word say nothing: they are not kept.
    QString note = m_note->toPlainText();
    // The test for an empty note comes first because back() needs at least one character. Only the
    // end is trimmed: " a", a line break and a blank become " a", and a note of nothing but blanks
    // becomes empty.
    while (!note.isEmpty() && note.back().isSpace())
        note.chop(1);
    return { m_name->text(), m_description->text(), note, m_active->isChecked() };
}
