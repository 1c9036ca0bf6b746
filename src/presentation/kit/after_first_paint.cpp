#include "presentation/kit/after_first_paint.h"

#include <QEvent>
#include <QWidget>

AfterFirstPaint::AfterFirstPaint(
    QWidget* window, std::chrono::milliseconds limit, std::function<void()> run)
    : QObject(window)
    , m_run(std::move(run))
{
    window->installEventFilter(this);
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, &AfterFirstPaint::runOnce);
    m_limit.start(limit);
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event)
{
    // The window's own paint comes first; its children are painted in the same pass, so the
    // function runs on the next turn of the event loop, once the frame is complete.
    if (watched == parent() && event->type() == QEvent::Paint && m_limit.isActive()) {
        m_limit.stop();
        QMetaObject::invokeMethod(this, &AfterFirstPaint::runOnce, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void AfterFirstPaint::runOnce()
{
    if (!m_run)
        return;
    parent()->removeEventFilter(this);
    const std::function<void()> run = std::exchange(m_run, nullptr);
    deleteLater();
    run();
}
