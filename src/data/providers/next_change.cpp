/*
 * Suspends a coroutine until the holder emits changed() or is destroyed, then resumes it through
 * the application's event queue.
 */
#include "data/providers/next_change.h"

#include <QCoreApplication>

#include <array>
#include <memory>

void NextChange::await_suspend(std::coroutine_handle<> awaiting)
{
    // Shared, because the lambda's copies must see connections that are stored only after it is
    // made.
    auto connections = std::make_shared<std::array<QMetaObject::Connection, 2>>();
    auto wake = [connections, awaiting] {
        // The first of the two signals wins: both connections go with it.
        for (QMetaObject::Connection& connection : *connections)
            QObject::disconnect(connection);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [awaiting] { awaiting.resume(); }, Qt::QueuedConnection);
    };
    (*connections)[0] = QObject::connect(m_holder.data(), &NotifierBase::changed, wake);
    (*connections)[1] = QObject::connect(m_holder.data(), &QObject::destroyed, wake);
}
