#pragma once

#include "data/providers/state_notifier.h"

#include <QColor>
#include <QString>

// The full-window busy overlay: whether it shows, in which colour, with which message.
struct SpinnerState
{
    bool visible = false;
    QColor color = QColor(0x21, 0x96, 0xF3);
    QString message;

    // Sets the flag and the message; the overlay is always black once shown by the program.
    SpinnerState copyWith(bool newVisible, const QString& newMessage) const
    {
        return SpinnerState { newVisible, QColor(Qt::black), newMessage };
    }
};

class SpinnerNotifier : public StateNotifier<SpinnerState>
{
    Q_OBJECT
public:
    explicit SpinnerNotifier(QObject* parent = nullptr)
        : StateNotifier(SpinnerState {}, parent)
    { }

    void showSpinner(const QString& message, bool visible)
    {
        setState(state().copyWith(visible, message));
    }
};
