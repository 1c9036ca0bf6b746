/*
 * Ties a busy state to an object's lifetime: a constructor raises the overlay or the flag, and the
 * destructor goes through lower(), which acts once.
 */
#include "data/providers/busy_guard.h"

#include "data/providers/spinner_notifier.h"

BusyGuard::BusyGuard(SpinnerNotifier* spinner, const QString& message)
    : m_spinner(spinner)
{
    if (m_spinner)
        m_raise = m_spinner->raise(message);
}

BusyGuard::BusyGuard(
    StateNotifier<bool>* flag, StateNotifier<QString>* text, const QString& message)
    : m_flag(flag)
    , m_text(text)
{
    // The text goes first, so whoever reacts to the flag already finds the message.
    if (m_text)
        m_text->setState(message);
    if (m_flag)
        m_flag->setState(true);
}

BusyGuard::~BusyGuard()
{
    lower();
}

void BusyGuard::setMessage(const QString& message)
{
    if (!m_raised)
        return;
    if (m_spinner)
        m_spinner->setMessage(m_raise, message);
    if (m_text)
        m_text->setState(message);
}

void BusyGuard::lower()
{
    if (!m_raised)
        return;
    // Cleared before the notifiers are called, so a nested lower() returns at once.
    m_raised = false;
    if (m_spinner)
        m_spinner->lower(m_raise);
    if (m_flag)
        m_flag->setState(false);
}
