#pragma once

#include "presentation/widgets/left_sidebar/reminder_rules.h"

#include <QDialog>

class QLineEdit;
class UnsavedChangesQuestion;

// "Définir la plage des rappels": the days before and after today that the reminders panel
// lists, typed freely. "Valider" (or Ctrl+S) reads each as a whole number, 30 and 90 when it is
// not one; "Annuler" or Escape asks first once a field was changed.
class DateRangeDialog : public QDialog
{
    Q_OBJECT
public:
    DateRangeDialog(const QString& before, const QString& after, QWidget* parent = nullptr);

    QLineEdit* beforeField() const { return m_before; }
    QLineEdit* afterField() const { return m_after; }
    // The two fields read as "Valider" reads them.
    ReminderRules::WindowDays result() const;
    // Closes with nothing, asking first when a field was changed.
    void reject() override;

private:
    QLineEdit* m_before;
    QLineEdit* m_after;
    UnsavedChangesQuestion* m_closeQuestion = nullptr;
};
