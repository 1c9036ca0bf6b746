/*
 * Asks for two numbers of days and keeps them as typed text until result() reads them. Accepting
 * closes at once without checking the fields, while reject() goes through the question about
 * unsaved changes.
 */
#include "presentation/widgets/left_sidebar/date_range_dialog.h"

#include "presentation/kit/editor_keys.h"
#include "presentation/kit/unsaved_changes_question.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DateRangeDialog::DateRangeDialog(const QString& before, const QString& after, QWidget* parent)
    : QDialog(parent)
    , m_before(new QLineEdit(before, this))
    , m_after(new QLineEdit(after, this))
{
    setWindowTitle(QStringLiteral("Définir la plage des rappels"));
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Only a hint to on-screen keyboards: a real keyboard can still type letters, which is why
    // result() passes a default for each field.
    m_before->setInputMethodHints(Qt::ImhDigitsOnly);
    m_after->setInputMethodHints(Qt::ImhDigitsOnly);
    form->addRow(QStringLiteral("Nombre de jours avant aujourd'hui"), m_before);
    form->addRow(QStringLiteral("Nombre de jours après aujourd'hui"), m_after);
    column->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    QPushButton* save = buttons->addButton(QStringLiteral("Valider"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    EditorKeys::install(this, save);
    // Compares with copies of the first texts, so 30 changed to 45 and back to 30 counts as
    // unchanged.
    m_closeQuestion = new UnsavedChangesQuestion(this,
        QStringLiteral("Fermer sans enregistrer la plage des rappels ?"),
        [this, before, after] { return m_before->text() != before || m_after->text() != after; });
}

// QDialog also calls this for Escape and for the window's close button, so those go through the
// question too.
void DateRangeDialog::reject()
{
    m_closeQuestion->closeOrAsk();
}

ReminderRules::WindowDays DateRangeDialog::result() const
{
    return { ReminderRules::wholeNumberOr(m_before->text(), ReminderRules::defaultDaysBefore),
        ReminderRules::wholeNumberOr(m_after->text(), ReminderRules::defaultDaysAfter) };
}
