#pragma once

#include <QDialog>

class QLineEdit;

// "Créer un modèle de note": asks the name of a new note template. "Créer" accepts with the text
// as typed; "Annuler" rejects.
class TemplateNameDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TemplateNameDialog(QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    QString name() const;

private:
    QLineEdit* m_name;
};
