#pragma once

#include "data/providers/state_notifier.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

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

    bool operator==(const SpinnerState&) const = default;
};

// Holds the overlay for every piece of work that raised it. Several raises may overlap: the
// overlay shows while one of them is up, with the message of the newest. The user may stop
// waiting (dismiss): the overlay comes down for the raises up at that moment, and stays down
// while they run on to their end; a raise made after that shows it again.
class SpinnerNotifier : public StateNotifier<SpinnerState>
{
    Q_OBJECT
public:
    using RaiseId = quint64;

    explicit SpinnerNotifier(QObject* parent = nullptr);

    // Raises the overlay with `message`; the id names this raise for setMessage and lower.
    RaiseId raise(const QString& message);
    void setMessage(RaiseId id, const QString& message);
    // Ends the raise; an id already lowered is ignored.
    void lower(RaiseId id);
    // Takes the overlay down for every raise up now, without ending any of them.
    void dismiss();

    // Switches one unnamed raise shared by all its callers: up with `message`, or down.
    void showSpinner(const QString& message, bool visible);

private:
    struct Raise
    {
        RaiseId id;
        QString message;
        bool dismissed = false;
    };

    Raise* find(RaiseId id);
    void publish();

    QList<Raise> m_raises;
    RaiseId m_nextId = 1;
    std::optional<RaiseId> m_unnamed;
};
