#pragma once

#include "data/models/reminder.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QTime>

#include <QCoro/QCoroTask>

#include <optional>

class AppContainer;
class ChoiceBox;
class DateField;
class EntitySearcher;
class QPlainTextEdit;
class TimePickerField;
class UnsavedChangesQuestion;

// Creates or changes a reminder: its subject (a reminder type), site, date, time, the record it
// concerns, a linked record and a note. It writes nothing to the server: "Sauvegarder" (or
// Ctrl+S) closes it with a changed copy of the reminder, "Annuler" or a dismissal with nothing,
// once the user has confirmed dropping what was changed since it opened. Nothing is checked
// before closing.
class ReminderEditorDialog : public QDialog
{
    Q_OBJECT
public:
    // `now` stands in for the clock (the current time when invalid): the date and time of a
    // reminder whose own cannot be read.
    ReminderEditorDialog(AppContainer* container, Reminder reminder, QWidget* parent = nullptr,
        QDateTime now = QDateTime());

    // Opens the dialog on `reminder` and answers the changed reminder, or none.
    static QCoro::Task<std::optional<Reminder>> edit(
        AppContainer* container, Reminder reminder, QWidget* parent);

    // The copy that "Sauvegarder" returned; none before, or after "Annuler".
    const std::optional<Reminder>& savedReminder() const { return m_saved; }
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

    // Closes the dialog with the changed copy of the reminder.
    void _onSave();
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
};
