#pragma once

#include "data/models/extra_info.h"

#include <QDate>
#include <QDialog>
#include <QList>

#include <optional>
#include <utility>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class UnsavedChangesQuestion;

// "Ajouter Info": one piece of extra information for the quick creation, with its description
// (a choice of the reference types), value, note and date. "Enregistrer" (or Ctrl+S) checks
// nothing; "Annuler" or Escape asks before dropping what was typed.
class QuickExtraInfoDialog : public QDialog
{
    Q_OBJECT
public:
    // `choices` are (alias, name) pairs; `resource` is the code the information is kept under;
    // `tenant` the tenant of the new row and `author` the signed-in user who writes it.
    QuickExtraInfoDialog(const QList<std::pair<QString, QString>>& choices, QString resource,
        int tenant, std::optional<int> author, QWidget* parent = nullptr);

    QComboBox* descriptionBox() const { return m_description; }
    QLineEdit* valueField() const { return m_value; }
    QLineEdit* noteField() const { return m_note; }
    void setDate(const std::optional<QDate>& date);
    std::optional<QDate> date() const { return m_date; }

    // The new pending row: id 0, the tenant, not deleted, dated now, by the signed-in user, with
    // the chosen description (none when none is chosen), the texts as typed and the date.
    ExtraInfo value() const;
    // Closes with nothing, asking first when something was typed.
    void reject() override;

private:
    void _pickDate();

    QString m_resource;
    int m_tenant;
    std::optional<int> m_author;
    QComboBox* m_description;
    QLineEdit* m_value;
    QLineEdit* m_note;
    QPushButton* m_dateButton;
    QToolButton* m_clearDate;
    std::optional<QDate> m_date;
    UnsavedChangesQuestion* m_closeQuestion = nullptr;
};
