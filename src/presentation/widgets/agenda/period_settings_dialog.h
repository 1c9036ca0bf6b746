#pragma once

#include "data/models/period.h"
#include "data/models/user.h"
#include "presentation/widgets/agenda/period_planning.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QStringList>

class AppContainer;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class UnsavedChangesQuestion;

// Plans a period from a fixed start: its type, its length in steps, on how many days in a row,
// a note and the professional it applies to. It only collects the choices; result() answers
// them once the dialog is accepted ("Sauvegarder" or Ctrl+S). Nothing is validated: the length
// never falls below one step and the repeat count below 1. "Annuler" or Escape asks first once
// something was changed.
class PeriodSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    PeriodSettingsDialog(int step, QString periodName, Period period, QDateTime startTime,
        AppContainer* container, QWidget* parent = nullptr);

    // The type names offered: the agenda's period types, the first of each name, in order.
    QStringList periodNames() const;
    // The professionals offered: "Tous", then the professionals of the reference data.
    QStringList professionalNames() const;
    int durationMinutes() const { return m_durationMinutes; }
    int repeatCount() const { return m_repeatCount; }
    QString estimatedEndText() const;
    // The choices, with the note trimmed.
    PeriodRequest result() const;

    // Adds `delta` minutes to the length unless it would fall below one step.
    void _updateDuration(int delta);
    void setRepeatCount(int count);
    // Closes with nothing, asking first when something was changed.
    void reject() override;

    QPushButton* durationMinus() const { return m_durationMinus; }
    QPushButton* durationPlus() const { return m_durationPlus; }
    QPushButton* repeatMinus() const { return m_repeatMinus; }
    QPushButton* repeatPlus() const { return m_repeatPlus; }
    QComboBox* typeBox() const { return m_typeBox; }
    QComboBox* professionalBox() const { return m_professionalBox; }
    QPlainTextEdit* noteField() const { return m_note; }

private:
    void _refresh();

    int m_step;
    Period m_period;
    QDateTime m_startTime;
    int m_durationMinutes;
    int m_repeatCount = 1;
    QList<User> m_professionals;
    QComboBox* m_typeBox;
    QComboBox* m_professionalBox;
    QPlainTextEdit* m_note;
    QLabel* m_startLabel;
    QLabel* m_endLabel;
    QLabel* m_durationLabel;
    QLabel* m_repeatLabel;
    QPushButton* m_durationMinus;
    QPushButton* m_durationPlus;
    QPushButton* m_repeatMinus;
    QPushButton* m_repeatPlus;
    UnsavedChangesQuestion* m_closeQuestion = nullptr;
};
