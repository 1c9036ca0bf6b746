#include "app/qt_process_launcher.h"

#include <QProcess>

#include <QCoro/QCoroProcess>

#include <chrono>

QCoro::Task<bool> QtProcessLauncher::run(QString program, QStringList arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments, QIODevice::ReadOnly);
    // Starting either succeeds or fails at once (the program is executed or not found).
    if (!process.waitForStarted())
        co_return false;
    co_await qCoro(process).waitForFinished(std::chrono::milliseconds(-1));
    co_return true;
}
