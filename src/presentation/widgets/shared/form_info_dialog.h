#pragma once

#include "data/platform/dialog_presenter.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// Edits the name, description, note and active flag of a form or document. "Sauvegarder" or
// Ctrl+S accepts; "Annuler" rejects. Tab leaves the note for the switch and the buttons
// (Control+Tab types a tab). The texts are answered as typed, the note without the blanks and
// line breaks after its last word.
class FormInfoDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FormInfoDialog(const FormInfo& initial, QWidget* parent = nullptr);

    FormInfo value() const;

private:
    QLineEdit* m_name;
    QLineEdit* m_description;
    QPlainTextEdit* m_note;
    QCheckBox* m_active;
};
