/*
 * Sends a row's save to the server and turns what fails into a log line and a message to the user.
 * save() waits for RowWrite, then either reports the failure or marks the unsaved work as
 * resolved; saveOnce() wraps a finished map in a row builder and goes through save(). run() starts
 * a screen's handler detached, with runReported() around it to catch its exceptions.
 */
#include "presentation/widgets/admin_frame/admin_save.h"

#include "data/models/response.h"
#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/signed_in_session.h"
#include "data/services/api_service.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "data/services/request_failure.h"
#include "utils/helper.h"

#include <QPointer>

#include <optional>

namespace {
// The parameters are taken by value because the coroutine outlives the call in run(): references
// to the caller's strings could dangle after the first wait.
QCoro::Task<> runReported(QPointer<AppContainer> container, QCoro::Task<> handler, QString context)
{
    std::optional<RequestFailure> failure;
    try {
        co_await std::move(handler);
    } catch (const std::exception& error) {
        failure = RequestFailure::fromException(error);
    }
    // The container may have gone while the handler ran; its reporter is then out of reach and the
    // failure is dropped here.
    if (failure && container)
        AdminSave::reportFailure(container, context, *failure);
}
} // namespace

namespace AdminSave {

QCoro::Task<bool> save(AppContainer* container, WriteAction write, RowWrite::BuildRow build,
    QString table, QString unsaved)
{
    // `container` must not be null on entry, but it may be destroyed during the wait. After it,
    // only the guarded pointer is used.
    const QPointer<AppContainer> app(container);
    const int tenant = container->signedInSession()->clientId();
    const RowWrite::Result result = co_await RowWrite::save(
        container->apiServiceProvider(), std::move(write), table, tenant, std::move(build));
    // False here does not prove that the row was not stored: the result is simply not looked at.
    if (!app)
        co_return false;
    if (const std::optional<RequestFailure> failure = result.toTell()) {
        AppLogger::error(QStringLiteral("AdminSave::save: ") + failure->logText());
        app->failureReporter()->report(
            *failure, QStringLiteral("Erreur à la sauvegarde !"), unsaved);
        co_return false;
    }
    // The same text must be given as when the save failed, since it is what names the entry.
    if (!unsaved.isEmpty())
        app->failureReporter()->resolved(unsaved);
    co_return true;
}

QCoro::Task<bool> saveOnce(AppContainer* container, Json map, QString table)
{
    // Made before the await: a lambda made inside an awaited call is destroyed twice by the
    // compiler we build with.
    RowWrite::BuildRow build = [map = std::move(map)](std::optional<int> storedId) {
        return RowWrite::withId(map, storedId);
    };
    const WriteAction write;
    co_return co_await save(container, write, std::move(build), std::move(table));
}

void reportFailure(AppContainer* container, const QString& context, const RequestFailure& failure)
{
    AppLogger::error(context + QStringLiteral(": ") + failure.logText());
    container->failureReporter()->report(failure, QStringLiteral("Erreur :"));
}

void reportFailure(AppContainer* container, const QString& context, const QString& failure)
{
    reportFailure(container, context, RequestFailure::fromText(failure));
}

void run(AppContainer* container, QCoro::Task<> handler, const QString& context)
{
    runDetached(
        runReported(QPointer<AppContainer>(container), std::move(handler), context), context);
}

} // namespace AdminSave
