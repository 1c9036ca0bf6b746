#pragma once

#include <QWidget>

class AppContainer;
class QPushButton;
class RemindersWidget;

// The left column of the main window: the agenda's view modes ("Jour", "Semaine", "Salle"), the
// month calendar under "Calendrier Mensuel", and the reminders panel, which takes the rest of
// the height.
class LeftSidebarContent : public QWidget
{
    Q_OBJECT
public:
    explicit LeftSidebarContent(AppContainer* container, QWidget* parent = nullptr);

    // The label of a mode ("Jour", "Semaine", "Salle"); null for another text.
    QPushButton* modeButton(const QString& label) const;
    QWidget* monthCalendar() const { return m_calendar; }
    RemindersWidget* reminders() const { return m_reminders; }

private:
    QWidget* _buildViewSelector();
    // The month calendar's place in the column.
    QWidget* _buildMonthCalendar();
    void _chooseMode(const QString& mode);
    void _showMode();
    void _logMode() const;

    AppContainer* m_container;
    QList<QPushButton*> m_modeButtons;
    QWidget* m_calendar = nullptr;
    RemindersWidget* m_reminders = nullptr;
};
