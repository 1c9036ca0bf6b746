#pragma once

#include "data/providers/spinner_notifier.h"
#include "data/providers/state_notifier.h"

#include <QPointer>
#include <QString>

// Raises a busy state for as long as it lives: the full-window overlay with a message, or a
// loading flag (with its text). It lowers it on every way out of its scope: return, exception,
// and the end of a coroutine frame that holds it across a co_await, however that frame ends. A
// holder that is gone by then is left alone. Guards may overlap: the overlay stays up until the
// last of them is lowered (or the user stops waiting for them).
//
//     BusyGuard busy(container->spinnerNotifierProvider(), QStringLiteral("Connexion en
//     cours...")); co_await ...; // the overlay stays up, and comes down however this function ends
class BusyGuard
{
public:
    // Shows the overlay with `message`.
    BusyGuard(SpinnerNotifier* spinner, const QString& message);
    // Sets `flag` true and, when given, `text` to `message`.
    explicit BusyGuard(StateNotifier<bool>* flag, StateNotifier<QString>* text = nullptr,
        const QString& message = QString());
    ~BusyGuard();

    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

    // Changes the overlay's message (or the loading text) while the guard is raised.
    void setMessage(const QString& message);
    // Lowers now rather than at the end of the scope; later calls do nothing.
    void lower();
    bool isRaised() const { return m_raised; }

private:
    QPointer<SpinnerNotifier> m_spinner;
    QPointer<StateNotifier<bool>> m_flag;
    QPointer<StateNotifier<QString>> m_text;
    SpinnerNotifier::RaiseId m_raise = 0;
    bool m_raised = true;
};
