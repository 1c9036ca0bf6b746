/*
 * Keeps the raises in the order they were made and derives the overlay from that list. Operations
 * that change a raise end in publish(), which recomputes flag and message and notifies only on a
 * difference. showSpinner() goes through the same list, remembering the id of its one shared
 * raise.
 */
#include "data/providers/spinner_notifier.h"

#include <algorithm>

SpinnerNotifier::SpinnerNotifier(QObject* parent)
    : StateNotifier(SpinnerState {}, parent)
{ }

SpinnerNotifier::RaiseId SpinnerNotifier::raise(const QString& message)
{
    const RaiseId id = m_nextId++;
    m_raises.append(Raise { id, message });
    publish();
    return id;
}

void SpinnerNotifier::setMessage(RaiseId id, const QString& message)
{
    if (Raise* raised = find(id)) {
        raised->message = message;
        publish();
    }
}

void SpinnerNotifier::lower(RaiseId id)
{
    // The shared raise can be lowered by id too; forgetting it here makes the next showSpinner()
    // raise a new one.
    if (m_unnamed == id)
        m_unnamed.reset();
    if (m_raises.removeIf([id](const Raise& raised) { return raised.id == id; }) > 0)
        publish();
}

void SpinnerNotifier::dismiss()
{
    for (Raise& raised : m_raises)
        raised.dismissed = true;
    publish();
}

void SpinnerNotifier::showSpinner(const QString& message, bool visible)
{
    if (!visible) {
        if (m_unnamed)
            lower(*m_unnamed);
        else
            publish();
        return;
    }
    if (m_unnamed)
        setMessage(*m_unnamed, message);
    else
        m_unnamed = raise(message);
}

SpinnerNotifier::Raise* SpinnerNotifier::find(RaiseId id)
{
    auto found = std::find_if(
        m_raises.begin(), m_raises.end(), [id](const Raise& raised) { return raised.id == id; });
    return found == m_raises.end() ? nullptr : &*found;
}

void SpinnerNotifier::publish()
{
    // The newest raise that still shows gives the message.
    auto shown = std::find_if(m_raises.crbegin(), m_raises.crend(),
        [](const Raise& raised) { return !raised.dismissed; });
    const bool visible = shown != m_raises.crend();
    // Raises A and B dismissed, then C raised: C's message shows, and lowering C hides the overlay
    // although A and B remain.
    const SpinnerState next = state().copyWith(visible, visible ? shown->message : QString());
    if (next != state())
        setState(next);
}
