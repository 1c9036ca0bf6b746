/*
 * Turns the input events of the view's focus proxy, and calls to grant(), into a timer that
 * admit() checks and then invalidates.
 */
#include "presentation/web/print_gate.h"

#include <QEvent>
#include <QWebEngineView>

PrintGate::PrintGate(QWebEngineView* view)
    : QObject(view)
    , m_view(view)
{
    watch();
}

void PrintGate::watch()
{
    QWidget* target = m_view->focusProxy();
    if (!target || target == m_target)
        return;
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = target;
    m_target->installEventFilter(this);
}

void PrintGate::grant()
{
    m_sinceGesture.start();
}

PrintGate::Answer PrintGate::admit()
{
    // Tested before the gesture, so a request made while the dialog is open does not use the
    // gesture up.
    if (m_dialogOpen)
        return Answer::dialogOpen;
    if (!m_sinceGesture.isValid() || m_sinceGesture.elapsed() > gestureLifetime.count())
        return Answer::noGesture;
    m_sinceGesture.invalidate();
    m_dialogOpen = true;
    return Answer::admitted;
}

bool PrintGate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
            grant();
            break;
        default:
            break;
        }
    }
    // Events are only observed: returning true would keep the user's input from the page.
    return false;
}
