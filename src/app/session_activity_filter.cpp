#include "app/session_activity_filter.h"

#include "data/providers/session_notifier.h"

#include <QEvent>

SessionActivityFilter::SessionActivityFilter(SessionNotifier* session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
}

// Every press reaches the native window first and is then handed on to widgets; counting it at
// the window counts it once.
bool SessionActivityFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWindowType())
        return QObject::eventFilter(watched, event);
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
