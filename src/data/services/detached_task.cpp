#include "data/services/detached_task.h"

#include "data/services/app_exception.h"
#include "data/services/app_logger.h"

namespace {
QCoro::Task<> guarded(QCoro::Task<> task, QString context)
{
    const QString prefix = context.isEmpty() ? QString() : context + QStringLiteral(" : ");
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        AppLogger::error(prefix + exceptionText(error));
    } catch (...) {
        AppLogger::error(prefix + QStringLiteral("erreur inconnue"));
    }
}
} // namespace

void runDetached(QCoro::Task<> task, const QString& context)
{
    // A QCoro task that is dropped before it finishes keeps running to its end.
    guarded(std::move(task), context);
}
