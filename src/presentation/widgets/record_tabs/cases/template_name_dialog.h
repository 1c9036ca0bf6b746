#pragma once

#include <QDialog>

class QLineEdit;
class UnsavedChangesQuestion;

// "Créer un modèle de note": asks the name of a new note template. "Créer" (or Ctrl+S) accepts
// with the text as typed; "Annuler" or Escape rejects, asking first once a name was typed.
class TemplateNameDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TemplateNameDialog(QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    QString name() const;
    // Closes with nothing, asking first when a name was typed.
    void reject() override;

private:
    QLineEdit* m_name;
    UnsavedChangesQuestion* m_closeQuestion = nullptr;
};
