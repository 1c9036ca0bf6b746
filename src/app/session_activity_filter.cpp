#include "app/session_activity_filter.h"

#include "data/providers/session_notifier.h"

#include <QEvent>

SessionActivityFilter::SessionActivityFilter(SessionNotifier* session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{ }

// A press is seen at the native window and again at each widget it is handed to; restarting the
// timers more than once for one press is harmless.
bool SessionActivityFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TabletPress:
    case QEvent::TouchBegin:
        m_session->resetTimer();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
