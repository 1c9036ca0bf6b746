#pragma once

#include "data/providers/notifier_base.h"

// Whether the window is locked: the server refused the session's token (or the inactivity
// sign-out came) while work was open. A locked window keeps every view, editor and typed text
// behind a sign-in panel; the same user signing in again releases it and finds them as left.
// Another user's sign-in, a sign-out or quitting gives the work up first (discardWork), so that
// nothing of it is shown to whoever comes next.
class SessionLock : public NotifierBase
{
    Q_OBJECT
public:
    using NotifierBase::NotifierBase;

    bool isLocked() const { return m_locked; }
    // Locked, with the work still kept for the same user's return.
    bool keepsWork() const { return m_locked && !m_discarded; }
    // Locks; notifies only when it was not locked.
    void lock();
    // Gives the window back; notifies only when it was locked.
    void release();
    // The locked session's views and editors are to go now, unsaved work with them: tells
    // workDiscarded. The lock stays until release; the work is no longer kept.
    void discardWork();

signals:
    void workDiscarded();

private:
    bool m_locked = false;
    bool m_discarded = false;
};
