#pragma once

#include "data/providers/state_notifier.h"

#include <QWidget>

class SwitchButton;

// A label and a small switch (red when on) bound to a screen's show-deleted holder: the switch
// shows the holder's value and writes every change to it.
class ShowDeletedSwitch : public QWidget
{
    Q_OBJECT
public:
    ShowDeletedSwitch(const QString& label, StateNotifier<bool>* holder, QWidget* parent = nullptr);

    SwitchButton* button() const { return m_switch; }

private:
    StateNotifier<bool>* m_holder;
    SwitchButton* m_switch;
};
