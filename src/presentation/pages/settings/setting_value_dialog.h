#pragma once

#include <QDialog>

#include <QCoro/QCoroTask>

#include <optional>

class QLabel;
class QLineEdit;
class UnsavedChangesQuestion;

// The dialog that changes one setting: a pencil and the title, one field "Valeur" filled with
// the current value, "Annuler" and "Enregistrer". "Enregistrer" (or Ctrl+S) checks the text
// against the current value (SettingValueRules::validate) and stays open with the message under
// the field, or accepts. A click outside does not close it; "Annuler" or Escape asks first once
// the value was changed.
class SettingValueDialog : public QDialog
{
    Q_OBJECT
public:
    SettingValueDialog(const QString& current, const QString& title, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    // The message under the field; empty while the text has not been refused.
    QString errorText() const;
    QString value() const;
    // "Enregistrer": checks, then accepts (logging "New value: " and the text) or shows why not.
    void submit();
    // Closes with nothing, asking first when the value was changed.
    void reject() override;

private:
    QString m_current;
    QLineEdit* m_field;
    QLabel* m_error;
    UnsavedChangesQuestion* m_closeQuestion = nullptr;
};

// Opens the value dialog over `parent` and answers the accepted text, as typed, or none when it
// is cancelled (or `parent` goes first).
QCoro::Task<std::optional<QString>> showInputDialog(
    QWidget* parent, QString current, QString title);
