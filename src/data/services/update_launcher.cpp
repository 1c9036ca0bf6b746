/*
 * Picks the opener program at compile time and runs it through the process launcher with the
 * address as its argument.
 */
#include "data/services/update_launcher.h"

#include "data/platform/process_launcher.h"

QString UpdateLauncher::handlerProgram()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("explorer.exe");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("open");
#else
    return QStringLiteral("xdg-open");
#endif
}

// The address is taken by value, so the coroutine keeps its own copy while suspended.
QCoro::Task<bool> UpdateLauncher::launch(QString address)
{
    ProcessLauncher* launcher = ProcessLauncher::instance();
    if (!launcher)
        co_return false;
    const QStringList arguments { address };
    co_return co_await launcher->run(handlerProgram(), arguments);
}
