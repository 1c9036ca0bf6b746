#pragma once

#include <QDialog>

class QLineEdit;

// The export question of the forms tab: how many forms, and the file to write, which the user may
// change. "Confirmer l'export" accepts it, "Annuler" rejects it.
class FormExportDialog : public QDialog
{
    Q_OBJECT
public:
    FormExportDialog(
        const QString& title, int count, const QString& path, QWidget* parent = nullptr);

    // The file as the field holds it.
    QString path() const;
    QLineEdit* pathField() const { return m_path; }

private:
    QLineEdit* m_path;
};
