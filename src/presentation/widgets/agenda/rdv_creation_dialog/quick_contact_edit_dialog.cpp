/*
 * Edits a copy of a client's main details and writes it to the server. edit() opens the dialog and
 * waits; the constructor fills the fields from the copy, and _save() gathers them into one JSON
 * map that storeQuickEdit() sends. Only a confirmed write fills m_saved and accepts the dialog, so
 * edit() answers a contact just then. The store task can outlast the dialog, and the two share
 * m_closedDuringSave to settle which of them tells the outcome.
 */
#include "presentation/widgets/agenda/rdv_creation_dialog/quick_contact_edit_dialog.h"

#include "data/models/response.h"
#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/row_write.h"
#include "data/providers/work_entry.h"
#include "data/services/api_service.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/request_failure.h"
#include "data/services/run_for.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/kit/edit_field.h"
#include "presentation/kit/editor_keys.h"
#include "presentation/kit/field_caption.h"
#include "presentation/kit/note_field_keys.h"
#include "presentation/kit/typed_fields.h"
#include "presentation/kit/unsaved_changes_question.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/client_rules.h"
#include "presentation/widgets/shared/plain_text.h"
#include "presentation/widgets/shared/save_under_way.h"
#include "utils/helper.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QList<ChoiceBox::Item> sexItems(const QString& language)
{
    QList<ChoiceBox::Item> items;
    // The rules give (value, label) while an item takes the label first, hence the swap.
    for (const auto& [value, label] : ClientRules::sexChoices(language))
        items.append({ label, value });
    return items;
}

// Writes the edited contact through `write`, then its activity line; a refusal or a failure goes
// to the failure reporter, a save that the server did not confirm is told in amber. Answers
// whether the contact was written: a lost activity line is only logged. The save of an editor
// closed meanwhile (`closed`) is told in green once it is stored.
QCoro::Task<bool> storeQuickEdit(ApiService* api, FailureReporter* reporter, WriteAction write,
    Json map, int tenant, int contactId, QString formerName, QString unsaved,
    std::shared_ptr<const bool> closed)
{
    // Made before the await: a lambda made inside an awaited call is destroyed twice by the
    // compiler we build with.
    const RowWrite::BuildRow build
        = [map](std::optional<int> storedId) { return RowWrite::withId(map, storedId); };
    const RowWrite::Result result = co_await RowWrite::save(
        api, std::move(write), QStringLiteral("person.contact"), tenant, build);
    if (const std::optional<RequestFailure> failure = result.toTell()) {
        AppLogger::error(QStringLiteral("Contact not saved: ") + failure->logText());
        reporter->report(*failure, QStringLiteral("Erreur lors de la mise à jour"), unsaved);
        co_return false;
    }
    reporter->resolved(unsaved);
    // Read only now, after the await, because the dialog may have been closed in between; the flag
    // is shared, so it can be read even once the dialog is gone.
    if (*closed)
        Helper::showToaster(ToasterColor::green, QStringLiteral("Contact mis à jour"));
    // The contact is stored by this point, so a lost activity line must not reach the caller as a
    // failed save and invite a second one.
    try {
        co_await api->logActivity(QStringLiteral("UPDATE"),
            QStringLiteral("Mise à jour rapide via Dialogue RDV"), contactId,
            QStringLiteral("CONTACT"), QStringLiteral("person"), formerName);
    } catch (const std::exception& error) {
        AppLogger::error(
            QStringLiteral("Activity of a quick contact edit lost: ") + exceptionText(error));
    }
    co_return true;
}
} // namespace

// m_sexValue and m_birthDate are read from m_contact, since the parameter has been moved from;
// this relies on m_contact being declared before them in the class.
QuickContactEditDialog::QuickContactEditDialog(
    AppContainer* container, Contact contact, QWidget* parent)
    : QDialog(parent)
    , m_container(container)
    , m_contact(std::move(contact))
    , m_sexValue(m_contact.sex)
    , m_birthDate(ClientRules::birthDate(m_contact.ddn))
{
    setWindowTitle(QStringLiteral("Modifier le contact : ") + m_contact.getFullname());
    setMinimumWidth(560);
    auto* column = new QVBoxLayout(this);
    QLabel* title = plainTextLabel(windowTitle(), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    column->addWidget(_buildFields());
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    m_saveButton = buttons->addButton(QStringLiteral("Sauvegarder"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, &QuickContactEditDialog::_save);
    column->addWidget(buttons);
    EditorKeys::install(this, m_saveButton, [this] { return m_saving; });
    // Made after _buildFields(), when the fields hold the contact's values. The close question and
    // the unsaved test both ask this one object, so they agree on what counts as changed.
    auto* typed = new TypedFields(this);
    m_closeQuestion = new UnsavedChangesQuestion(this,
        QStringLiteral("Fermer le contact sans enregistrer les modifications ?"),
        [typed] { return typed->changed(); });
    // What was changed in the fields is typed work until it is saved or given up.
    const QString name = unsavedName();
    m_work = new WorkEntry(
        container->unsavedWork(), EditorKind::appointmentClient, [name] { return name; }, this);
    m_work->setUnsavedTest([this, typed] { return !m_givenUp && typed->changed(); });
    connect(this, &QDialog::finished, this, &QuickContactEditDialog::_closed);
}

QString QuickContactEditDialog::unsavedName() const
{
    return QStringLiteral("le contact « %1 »").arg(m_contact.getFullname());
}

void QuickContactEditDialog::_closed(int result)
{
    // Saved or given up: nothing typed is left.
    m_givenUp = true;
    // A successful save clears m_saving before it accepts, so this branch is for a dialog given up
    // while the answer is still awaited.
    if (m_saving && result != QDialog::Accepted) {
        // The save goes on without the dialog: it may be stored already, and is told when its
        // answer comes.
        *m_closedDuringSave = true;
        SaveUnderWay::tellClosedDuringSave(unsavedName());
    }
}

void QuickContactEditDialog::reject()
{
    m_closeQuestion->closeOrAsk();
}

QCoro::Task<std::optional<Contact>> QuickContactEditDialog::edit(
    AppContainer* container, Contact contact, QWidget* parent)
{
    // The parent may be destroyed during the wait and take the dialog with it; the pointer is then
    // null and the answer is none.
    QPointer<QuickContactEditDialog> dialog
        = new QuickContactEditDialog(container, std::move(contact), parent);
    const int result = co_await openAndAwaitResult(dialog.data());
    if (result != QDialog::Accepted || !dialog)
        co_return std::nullopt;
    co_return dialog->savedContact();
}

// The labels serve as keys: _save() looks the fields up by the very texts given in _buildFields(),
// so a label has to be changed in both places. An unknown label gives null.
EditField* QuickContactEditDialog::field(const QString& label) const
{
    for (EditField* shown : m_fields) {
        if (shown->label() == label)
            return shown;
    }
    return nullptr;
}

void QuickContactEditDialog::setBirthDate(const std::optional<QDate>& date)
{
    m_birthDate = date;
    m_birth->setDate(date);
}

QWidget* QuickContactEditDialog::_buildFields()
{
    auto* fields = new QWidget(this);
    auto* rows = new QVBoxLayout(fields);
    rows->setContentsMargins(0, 0, 0, 0);
    // The stretch is the left field's share against 1 for the right: 2 gives the street twice the
    // weight of the city. Without a right widget the left one has the row to itself.
    const auto addRow = [rows](QWidget* left, QWidget* right, int leftStretch) {
        auto* row = new QHBoxLayout;
        row->addWidget(left, leftStretch);
        if (right)
            row->addWidget(right, 1);
        rows->addLayout(row);
    };
    // C++ leaves open which of the two _addField() calls runs first, so the order of m_fields is
    // not fixed; field() searches by label and does not depend on it.
    addRow(_addField(QStringLiteral("Nom"), m_contact.lastname),
        _addField(QStringLiteral("Prénom"), m_contact.firstname), 1);
    m_sex = new ChoiceBox(QStringLiteral("Sexe"), fields);
    // A stored value that is none of the three shows as empty and is kept.
    m_sex->setItems(sexItems(Helper::languageOf(m_container)),
        m_contact.sex ? QVariant(*m_contact.sex) : QVariant());
    // m_sexValue starts as the stored value and changes only on a choice, which is how an unknown
    // stored value survives the save.
    connect(m_sex, &ChoiceBox::chosen, this,
        [this](const QVariant& value) { m_sexValue = value.toString(); });
    m_birth = DateField::forBirthDate(fields);
    m_birth->setDate(m_birthDate);
    connect(m_birth, &DateField::chosen, this, [this](const QDate& date) { setBirthDate(date); });
    addRow(m_sex, m_birth, 1);
    addRow(_addField(QStringLiteral("Téléphone"), m_contact.phone),
        _addField(QStringLiteral("Courriel"), m_contact.email), 1);
    addRow(_addField(QStringLiteral("Rue"), m_contact.street),
        _addField(QStringLiteral("Ville"), m_contact.city), 2);
    addRow(_addField(QStringLiteral("Province"), m_contact.province), nullptr, 1);
    auto* note = new QWidget(fields);
    QVBoxLayout* noteColumn = addCaptionedColumn(note, QStringLiteral("Note"));
    m_note = new QPlainTextEdit(m_contact.note.value_or(QString()), note);
    NoteFieldKeys::install(m_note);
    // Two lines of text: with a line spacing of 16 and a frame of 1 the height is 32 + 2 + 8 = 42.
    m_note->setFixedHeight(m_note->fontMetrics().lineSpacing() * 2 + 2 * m_note->frameWidth() + 8);
    noteColumn->addWidget(m_note);
    rows->addWidget(note);
    return fields;
}

EditField* QuickContactEditDialog::_addField(
    const QString& label, const std::optional<QString>& text)
{
    auto* edit = new EditField(label, this);
    edit->setText(text.value_or(QString()));
    m_fields.append(edit);
    return edit;
}

void QuickContactEditDialog::_save()
{
    if (m_saving)
        return;
    m_saving = true;
    // Filled by position: the order must follow the fields of QuickEditValues, most of them texts,
    // so that two swapped entries would still compile.
    const ClientRules::QuickEditValues values { field(QStringLiteral("Nom"))->text(),
        field(QStringLiteral("Prénom"))->text(), m_sexValue, m_birthDate,
        field(QStringLiteral("Téléphone"))->text(), field(QStringLiteral("Courriel"))->text(),
        field(QStringLiteral("Rue"))->text(), field(QStringLiteral("Ville"))->text(),
        field(QStringLiteral("Province"))->text(), m_note->toPlainText() };
    // The same map is sent and later read back into m_saved, so the caller gets the values that
    // were sent, update time included.
    const Json map = ClientRules::quickEditMap(m_contact, values, QDateTime::currentDateTime());
    // The save belongs to the dialog's action, and goes on when the dialog closes meanwhile:
    // its outcome is then told on its own.
    runFor(
        this,
        storeQuickEdit(m_container->apiServiceProvider(), m_container->failureReporter(),
            m_work->write(), map, m_contact.idClient, m_contact.id.value_or(0),
            m_contact.getFullname(), unsavedName(), m_closedDuringSave),
        [this, map](bool saved) {
            m_saving = false;
            // After a refusal the dialog stays open with what was typed; after a close during the
            // save, storeQuickEdit() has told the outcome and there is no open dialog left to
            // accept.
            if (!saved || *m_closedDuringSave)
                return;
            // Set before accept(), since edit() reads it once the dialog has closed with Accepted.
            m_saved = Contact::fromJson(map);
            accept();
        },
        QStringLiteral("QuickContactEditDialog::save"));
}
