#pragma once

#include "data/models/case.h"
#include "data/models/case_history_edit.h"
#include "data/models/server_setting.h"
#include "data/services/write_action.h"

#include <QDateTime>
#include <QDialog>
#include <QList>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class AppContainer;
class UnsavedChangesQuestion;
class WorkEntry;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextEdit;

// The modal editor of one line of a case with its case's title, state and priority.
// "Enregistrer" (or Control+S) checks the title and the subject, then hands edit() to the save
// action under the editor's write action and stays open, its buttons disabled, until the action
// answers: it closes (accepts) once the action says the server took it, and otherwise stays open
// with what was typed, so that the next "Enregistrer" goes on with the same action. A save asked
// while an earlier one is still on its way (its wait ended by "Annuler") is sent once that one
// has ended. Closed while a save is on its way, it says that the save may be stored already.
// Without a save action it accepts at once. While it is open it is one entry of the session's
// unsaved work. It keeps the tenant's note templates:
// applies one to the note, or saves the note as a new one. "Annuler", Escape or the window's
// close asks first when the title, the subject or the note has been edited, as the bill editor
// does. It opens on the title.
class CaseHistoryEditorDialog : public QDialog
{
    Q_OBJECT
public:
    // Loads the templates at once, without waiting; `now` is the date of a line without one.
    CaseHistoryEditorDialog(AppContainer* container, const CaseHistory& line, const Case& record,
        QWidget* parent = nullptr, const QDateTime& now = QDateTime::currentDateTime());

    // Saves what the editor holds; answers whether the server took it (and has told the user
    // otherwise). It must not throw.
    using SaveAction = std::function<QCoro::Task<bool>(CaseHistoryEdit edit, WriteAction write)>;

    // The line and case fields as they stand, once accepted.
    CaseHistoryEdit edit() const;
    void setSaveAction(SaveAction action);
    // Whether the editor waits for a save.
    bool saving() const { return m_saving; }
    // The editor's entry in the session's unsaved work, which holds its write action.
    WorkEntry* work() const { return m_work; }

    // Checks the two fields and, when both are filled, accepts (the save).
    void triggerSave();
    // Ends the wait of a save under way where the user is: the editor is usable again (its
    // buttons enabled, the busy state down); the save runs on and ends as usual.
    void cancelWait();
    // Whether the title, the subject or the note differs from what the editor opened with.
    bool hasEdits() const;
    // "Annuler", Escape or closing the window: closes at once without edits, else after a
    // confirmation; while a save is on its way it ends the wait only (cancelWait).
    void reject() override;
    // Replaces the note by the template's HTML; the title, subject, date, state and priority
    // stay.
    void applyTemplate(const ServerSetting& noteTemplate);
    // Asks a name and saves the note as a template of the tenant, then lists the templates again.
    // The name's dialog stays open until the template is stored.
    void saveAsTemplate();
    // Lists the tenant's templates again.
    void loadNoteTemplates();

    const QList<ServerSetting>& templates() const { return m_templates; }
    QDateTime selectedDate() const { return m_selectedDate; }

    QLineEdit* titleField() const { return m_title; }
    QLineEdit* subjectField() const { return m_subject; }
    QLabel* titleError() const { return m_titleError; }
    QLabel* subjectError() const { return m_subjectError; }
    QComboBox* stateBox() const { return m_state; }
    QComboBox* templateBox() const { return m_templateBox; }
    QLabel* noTemplateLabel() const { return m_noTemplate; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* saveTemplateButton() const { return m_saveTemplate; }
    QTextEdit* noteEditor() const { return m_note; }

private:
    void _pickDateTime();
    void _showTemplates();
    void _showDate();
    void _setSaving(bool saving);
    // Hands what the editor holds now to the save action.
    void _startSave();
    // The note as the template `name`.
    ServerSetting _templateRow(const QString& name) const;
    // How the list of unsaved work names the editor's work.
    QString _workName() const;

    AppContainer* m_container;
    CaseHistory m_line;
    std::optional<QString> m_caseState;
    bool m_stateChosen = false;
    QString m_openedTitle;
    QString m_openedSubject;
    QDateTime m_selectedDate;
    QList<ServerSetting> m_templates;
    SaveAction m_saveAction;
    WorkEntry* m_work = nullptr;
    bool m_saving = false;
    bool m_closed = false;
    // A save is on its way, waited for or not.
    bool m_inFlight = false;
    // The user saved again while a save was on its way: sent once it has ended.
    bool m_saveAgain = false;

    QLineEdit* m_title;
    QLabel* m_titleError;
    QComboBox* m_state;
    QComboBox* m_priority;
    QPushButton* m_dateButton;
    QLineEdit* m_subject;
    QLabel* m_subjectError;
    QStackedWidget* m_templateStack;
    QComboBox* m_templateBox;
    QLabel* m_noTemplate;
    QTextEdit* m_note;
    QPushButton* m_saveTemplate;
    QPushButton* m_cancel;
    QPushButton* m_save;
    UnsavedChangesQuestion* m_closeQuestion;
};
