#pragma once

#include "data/platform/dialog_presenter.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class TypedFields;
class UnsavedChangesQuestion;

// Edits the name, description, note and active flag of a form or document. "Sauvegarder" or
// Ctrl+S accepts; "Annuler" or Escape rejects, once the user agrees to drop what was changed
// since it opened. Tab leaves the note for the switch and the buttons
// (Control+Tab types a tab). The texts are answered as typed, the note without the blanks and
// line breaks after its last word.
class FormInfoDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FormInfoDialog(const FormInfo& initial, QWidget* parent = nullptr);

    FormInfo value() const;
    // Whether something was changed since the dialog was shown.
    bool isChanged() const;
    QLineEdit* nameField() const { return m_name; }
    // Closes with nothing, asking first when something was changed.
    void reject() override;

private:
    QLineEdit* m_name;
    QLineEdit* m_description;
    QPlainTextEdit* m_note;
    QCheckBox* m_active;
    TypedFields* m_typed;
    UnsavedChangesQuestion* m_closeQuestion = nullptr;
};
