#pragma once

#include "data/providers/state_notifier.h"

#include <QList>
#include <QWidget>

class AdminCardGrid;
class QPushButton;
class ShowDeletedSwitch;

// One tab of the agenda templates screen: its heading, under it the switch "Supprimés" bound to
// the screen's show-deleted holder, the button "Nouveau Type" at the right, and the grid of the
// cards that the screen gives it.
class AdminTemplateTab : public QWidget
{
    Q_OBJECT
public:
    AdminTemplateTab(const QString& heading, StateNotifier<bool>* showDeleted, int maxCardWidth,
        int cardHeight, const QString& emptyText, QWidget* parent = nullptr);

    AdminCardGrid* grid() const { return m_grid; }
    QPushButton* newButton() const { return m_new; }
    ShowDeletedSwitch* deletedSwitch() const { return m_switch; }

signals:
    void newRequested();

private:
    ShowDeletedSwitch* m_switch;
    QPushButton* m_new;
    AdminCardGrid* m_grid;
};
