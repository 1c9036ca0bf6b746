#pragma once

#include "data/services/write_action.h"

#include <QDialog>

#include <QCoro/QCoroTask>

#include <functional>

class QLineEdit;
class QPushButton;
class UnsavedChangesQuestion;
class UnsavedWorkList;
class WorkEntry;

// "Créer un modèle de note": asks the name of a new note template. "Créer" (or Ctrl+S) accepts.
// Without a save, it closes at once with the text as typed. With one (setSave), it hands the
// trimmed name to the save under the dialog's write action and stays open, its button disabled,
// until the save answers: it closes once the server stored the template, and otherwise stays
// open with the name, so that the next "Créer" goes on with the same action; while it is open it
// is one entry of the session's unsaved work. "Annuler" or Escape rejects, asking first once a
// name was typed; during a save it closes at once and says that the save may be stored already.
class TemplateNameDialog : public QDialog
{
    Q_OBJECT
public:
    // Stores the template named `name` under `write`, tells the user how it ended, and answers
    // whether the server stored it.
    using Save = std::function<QCoro::Task<bool>(QString name, WriteAction write)>;

    explicit TemplateNameDialog(QWidget* parent = nullptr);

    // "Créer" saves with `save`; the dialog's work is listed in `list`.
    void setSave(UnsavedWorkList* list, Save save);

    QLineEdit* nameField() const { return m_name; }
    QPushButton* createButton() const { return m_create; }
    QString name() const;
    // The dialog's entry in the session's unsaved work; null without a save.
    WorkEntry* work() const { return m_work; }
    bool isSaving() const { return m_saving; }

    // "Créer": saves when there is a save, and closes once it is stored; else closes at once.
    void accept() override;
    // Closes with nothing, asking first when a name was typed; at once during a save.
    void reject() override;

signals:
    // A save has ended, stored or not.
    void saveEnded(bool stored);

private:
    void _setSaving(bool saving);
    QString _workName() const;

    QLineEdit* m_name;
    QPushButton* m_create = nullptr;
    UnsavedChangesQuestion* m_closeQuestion = nullptr;
    WorkEntry* m_work = nullptr;
    Save m_save;
    bool m_saving = false;
    bool m_closed = false;
};
