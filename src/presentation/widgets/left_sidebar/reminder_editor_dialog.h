#pragma once

#include "data/models/reminder.h"
#include "data/services/write_action.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QTime>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class AppContainer;
class ChoiceBox;
class DateField;
class EntitySearcher;
class QPlainTextEdit;
class QPushButton;
class TimePickerField;
class UnsavedChangesQuestion;
class WorkEntry;

// Creates or changes a reminder: its subject (a reminder type), site, date, time, the record it
// concerns, a linked record and a note. "Sauvegarder" (or Ctrl+S) hands a changed copy of the
// reminder to the save its caller gave, under the dialog's write action, and closes with that
// copy once the server stored it; a save that failed or was not confirmed leaves it open with
// what was typed, so that the next "Sauvegarder" goes on with the same action. Without a save,
// "Sauvegarder" closes with the copy at once. "Annuler" or a dismissal closes with nothing, once
// the user has confirmed dropping what was changed since it opened; during a save it closes at
// once and says that the save may be stored already. Nothing is checked before saving. While it
// is open it is one entry of the session's unsaved work.
class ReminderEditorDialog : public QDialog
{
    Q_OBJECT
public:
    // `now` stands in for the clock (the current time when invalid): the date and time of a
    // reminder whose own cannot be read.
    ReminderEditorDialog(AppContainer* container, Reminder reminder, QWidget* parent = nullptr,
        QDateTime now = QDateTime());

    // Stores the changed copy under the dialog's action and tells the user how it ended;
    // answers whether the server stored it.
    using Save = std::function<QCoro::Task<bool>(Reminder edited, WriteAction write)>;

    // Opens the dialog on `reminder` and answers the copy that it saved with `save`, or none. The
    // dialog goes on with `write`: reopened after a save that failed or was not confirmed, it
    // continues the action of the one that closed.
    static QCoro::Task<std::optional<Reminder>> edit(AppContainer* container, Reminder reminder,
        QWidget* parent, WriteAction write = WriteAction(), Save save = {});

    // The copy that "Sauvegarder" saved; none before, or after "Annuler".
    const std::optional<Reminder>& savedReminder() const { return m_saved; }
    // The dialog's entry in the session's unsaved work.
    WorkEntry* work() const { return m_work; }
    // Whether the reference data were there: without them the dialog shows only a spinner.
    bool hasForm() const { return m_subjectBox != nullptr; }

    QString subjectText() const { return m_subject; }
    QDate selectedDate() const { return m_selectedDate; }
    ChoiceBox* subjectBox() const { return m_subjectBox; }
    ChoiceBox* siteBox() const { return m_siteBox; }
    DateField* dateField() const { return m_dateField; }
    EntitySearcher* concerned() const { return m_concerned; }
    EntitySearcher* linked() const { return m_linked; }
    QPlainTextEdit* noteField() const { return m_noteCtrl; }

    // Saves the changed copy of the reminder, then closes the dialog with it.
    void _onSave();
    // A save is on its way.
    bool isSaving() const { return m_saving; }
    // It has closed (it is deleted later).
    bool isClosed() const { return m_closed; }
    // Closes it with nothing, asking first when something was changed since it opened.
    void reject() override;

private:
    void _readStoredMoment(const QDateTime& now);
    void _buildForm();
    QWidget* _buildSubjectDropdown();
    QWidget* _buildSiteDropdown();
    QWidget* _buildDatePicker();
    QWidget* _buildTimePicker();
    EntitySearcher* _buildEntitySearcher(
        const QString& label, const std::optional<QString>& kind, std::optional<int> storedId);
    Reminder _editedCopy() const;
    bool _hasTypedWork() const;
    void _setSaving(bool saving);

    AppContainer* m_container;
    Reminder m_reminder;
    QString m_subject;
    std::optional<int> m_typeId;
    std::optional<int> m_siteId;
    QDate m_selectedDate;
    QTime m_selectedTime;
    std::optional<Reminder> m_saved;
    // The copy that "Sauvegarder" would have returned as the form opened.
    std::optional<Reminder> m_opened;
    ChoiceBox* m_subjectBox = nullptr;
    ChoiceBox* m_siteBox = nullptr;
    DateField* m_dateField = nullptr;
    TimePickerField* m_timeField = nullptr;
    EntitySearcher* m_concerned = nullptr;
    EntitySearcher* m_linked = nullptr;
    QPlainTextEdit* m_noteCtrl = nullptr;
    UnsavedChangesQuestion* m_closeQuestion;
    WorkEntry* m_work = nullptr;
    Save m_save;
    QPushButton* m_saveButton = nullptr;
    bool m_saving = false;
    bool m_closed = false;
};
