#include "presentation/kit/cover_focus_keeper.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

CoverFocusKeeper::CoverFocusKeeper(QWidget* panel, std::function<QWidget*()> start)
    : QObject(panel)
    , m_panel(panel)
    , m_start(std::move(start))
{
    connect(qApp, &QApplication::focusChanged, this, &CoverFocusKeeper::_focusChanged);
    panel->installEventFilter(this);
}

bool CoverFocusKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_panel && event->type() == QEvent::Show && m_window != m_panel->window()) {
        // The panel's window, once it stands in it.
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = m_panel->window();
        m_window->installEventFilter(this);
    } else if (watched == m_window && event->type() == QEvent::WindowActivate) {
        // The window gives the keyboard back to its last focus once this event is handled.
        QTimer::singleShot(0, this, &CoverFocusKeeper::_checkAfterActivation);
    }
    return QObject::eventFilter(watched, event);
}

void CoverFocusKeeper::_focusChanged(QWidget* old, QWidget* now)
{
    if (!now || !m_panel->isVisible() || now->window() != m_panel->window())
        return;
    // What the panel covers is hidden; what stands over it (a busy overlay's button) is not.
    if (!now->isVisible()) {
        _giveBack();
        return;
    }
    // A move within the active window: the window's activation comes with no widget before.
    if (old)
        m_last = now;
}

void CoverFocusKeeper::_checkAfterActivation()
{
    if (!m_panel->isVisible() || !m_panel->isActiveWindow())
        return;
    QWidget* wanted = m_last && m_last->isVisible() ? m_last.data() : m_start();
    if (QApplication::focusWidget() != wanted)
        _giveBack();
}

void CoverFocusKeeper::_giveBack()
{
    QWidget* wanted = m_last && m_last->isVisible() ? m_last.data() : m_start();
    if (wanted)
        wanted->setFocus(Qt::OtherFocusReason);
}
