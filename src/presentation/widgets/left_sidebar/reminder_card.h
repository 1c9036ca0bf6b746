#pragma once

#include "data/models/reminder.h"

#include <QFrame>

class ActionButton;
class QLabel;

// One reminder of the panel: its translated subject in bold with, on the right, the warning of a
// day come, its date and time (red once the moment has passed) and who created it; then the
// records it concerns and is linked to, its note in italics and its action buttons.
class ReminderCard : public QFrame
{
    Q_OBJECT
public:
    // What the card shows besides the reminder's own texts.
    struct Marks
    {
        // The subject in the window's language.
        QString title;
        bool todayOrPast = false;
        bool overdue = false;
        QString creatorTooltip;
        // The to-do view offers "Acquitter".
        bool canAcknowledge = true;
    };

    ReminderCard(const Reminder& reminder, const Marks& marks, QWidget* parent = nullptr);

    const Reminder& reminder() const { return m_reminder; }
    QString title() const;
    // The date and time, or null when the reminder has no date.
    QLabel* dateLabel() const { return m_date; }
    // The orange warning, or null.
    QLabel* warningIcon() const { return m_warning; }
    QLabel* creatorIcon() const { return m_creator; }
    // The texts under the title: "Concerne: ...", "Lié à: ..." and the note, those shown.
    QStringList detailTexts() const;
    // The action buttons by their tooltips; null when the card has none of that name.
    ActionButton* actionButton(const QString& tooltip) const;

signals:
    void editRequested(const Reminder& reminder);
    void acknowledgeRequested(const Reminder& reminder);
    void deleteRequested(const Reminder& reminder);

private:
    QWidget* _buildTitleRow(const Marks& marks);
    QWidget* _buildActions(bool canAcknowledge);

    Reminder m_reminder;
    QLabel* m_title = nullptr;
    QLabel* m_date = nullptr;
    QLabel* m_warning = nullptr;
    QLabel* m_creator = nullptr;
    QList<QLabel*> m_details;
};
