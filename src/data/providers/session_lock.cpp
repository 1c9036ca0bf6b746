/*
 * Two flags record whether the window is locked and whether its work was given up; release clears
 * both.
 */
#include "data/providers/session_lock.h"

void SessionLock::lock()
{
    if (m_locked)
        return;
    m_locked = true;
    emit changed();
}

void SessionLock::release()
{
    if (!m_locked)
        return;
    m_locked = false;
    m_discarded = false;
    emit changed();
}

void SessionLock::discardWork()
{
    // Without a lock the flag stays false, yet workDiscarded is still emitted.
    m_discarded = m_locked;
    emit workDiscarded();
}
