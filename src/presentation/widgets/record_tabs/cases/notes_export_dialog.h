#pragma once

#include <QDialog>

class QLineEdit;

// Confirms a notes export: the number of notes and the file's full path, which the user may
// change. "Confirmer l'export" accepts with the path in the field.
class NotesExportDialog : public QDialog
{
    Q_OBJECT
public:
    // `all`: the listed notes ("Exporter les notes filtrées"), else one ("Exporter la note").
    NotesExportDialog(bool all, int count, const QString& path, QWidget* parent = nullptr);

    QString path() const;
    QLineEdit* pathField() const { return m_path; }

private:
    QLineEdit* m_path;
};
