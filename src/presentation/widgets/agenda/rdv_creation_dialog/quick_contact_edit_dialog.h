#pragma once

#include "data/models/contact.h"

#include <QDate>
#include <QDialog>

#include <QCoro/QCoroTask>

#include <optional>

class AppContainer;
class ChoiceBox;
class DateField;
class EditField;
class QPlainTextEdit;
class QPushButton;
class UnsavedChangesQuestion;

// The small editor of a client's main details opened from the appointment dialog: names, sex,
// date of birth, phone, e-mail, street, city, province and note. "Sauvegarder" saves the contact
// at once ("person.contact") and closes with the contact as saved; a refused or failed save keeps
// the editor open with what was typed; Ctrl+S saves as "Sauvegarder" does. "Annuler" or Escape
// closes with nothing, once the user agrees to drop what was changed.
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
    void setBirthDate(const std::optional<QDate>& date);

    void _save();
    // Closes with nothing, asking first when something was changed.
    void reject() override;

private:
    QWidget* _buildFields();
    EditField* _addField(const QString& label, const std::optional<QString>& text);

    AppContainer* m_container;
    Contact m_contact;
    std::optional<QString> m_sexValue;
    std::optional<QDate> m_birthDate;
    std::optional<Contact> m_saved;
    bool m_saving = false;
    QList<EditField*> m_fields;
    ChoiceBox* m_sex = nullptr;
    DateField* m_birth = nullptr;
    QPlainTextEdit* m_note = nullptr;
    QPushButton* m_saveButton = nullptr;
    UnsavedChangesQuestion* m_closeQuestion = nullptr;
};
