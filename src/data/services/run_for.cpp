/*
 * Turns a failed task's exception into text and writes the log line for it, with the context in
 * front when there is one.
 */
#include "data/services/run_for.h"

#include "data/services/app_exception.h"
#include "data/services/app_logger.h"

void runfor_detail::logFailure(const QString& context, const QString& text)
{
    AppLogger::error(context.isEmpty() ? text : context + QStringLiteral(" : ") + text);
}

QString runfor_detail::describe(std::exception_ptr failure)
{
    // An exception_ptr can only be inspected by rethrowing it, and it must not be null.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return exceptionText(error);
    } catch (...) {
        return QStringLiteral("erreur inconnue");
    }
}
