#pragma once

#include "data/models/contact.h"
#include "data/models/json.h"

#include <QDate>
#include <QDialog>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AppContainer;
class ChoiceBox;
class DateField;
class EditField;
class QPlainTextEdit;
class QPushButton;
class UnsavedChangesQuestion;
class WorkEntry;

// The small editor of a client's main details opened from the appointment dialog: names, sex,
// date of birth, phone, e-mail, street, city, province and note. "Sauvegarder" saves the contact
// at once ("person.contact") and closes with the contact as saved; a refused or failed save, or
// one that the server did not confirm, keeps the editor open with what was typed; Ctrl+S saves
// as "Sauvegarder" does. "Annuler" or Escape closes with nothing, once the user agrees to drop
// what was changed; closed while its save is on its way, it says that the save may be stored
// already, and the save's outcome is told once it is known.
//
// What was changed is one entry of the session's unsaved work (work()), named "le contact « … »";
// the entry holds the editor's write action, whose key every attempt of the save carries.
class QuickContactEditDialog : public QDialog
{
    Q_OBJECT
public:
    QuickContactEditDialog(AppContainer* container, Contact contact, QWidget* parent = nullptr);

    // Opens the editor on `contact` and answers the saved contact, or none.
    static QCoro::Task<std::optional<Contact>> edit(
        AppContainer* container, Contact contact, QWidget* parent);

    const std::optional<Contact>& savedContact() const { return m_saved; }

    EditField* field(const QString& label) const;
    ChoiceBox* sexBox() const { return m_sex; }
    DateField* birthDateField() const { return m_birth; }
    QPlainTextEdit* noteField() const { return m_note; }
    QPushButton* saveButton() const { return m_saveButton; }
    // A save is on its way.
    bool isSaving() const { return m_saving; }
    WorkEntry* work() const { return m_work; }
    // How the lists of unsaved work name the editor's changes: "le contact « " and the client's
    // name as it opened, then " »".
    QString unsavedName() const;
    void setBirthDate(const std::optional<QDate>& date);

    void _save();
    // Closes with nothing, asking first when something was changed.
    void reject() override;

private:
    QWidget* _buildFields();
    void _closed(int result);
    EditField* _addField(const QString& label, const std::optional<QString>& text);

    AppContainer* m_container;
    Contact m_contact;
    std::optional<QString> m_sexValue;
    std::optional<QDate> m_birthDate;
    std::optional<Contact> m_saved;
    bool m_saving = false;
    // Closed, saved or not: the fields are no unsaved work any more.
    bool m_givenUp = false;
    // Closed while its save was on its way; shared with the save, which outlives the dialog.
    std::shared_ptr<bool> m_closedDuringSave = std::make_shared<bool>(false);
    WorkEntry* m_work = nullptr;
    QList<EditField*> m_fields;
    ChoiceBox* m_sex = nullptr;
    DateField* m_birth = nullptr;
    QPlainTextEdit* m_note = nullptr;
    QPushButton* m_saveButton = nullptr;
    UnsavedChangesQuestion* m_closeQuestion = nullptr;
};
