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
QCoro::Task<> runReported(QPointer<AppContainer> container, QCoro::Task<> handler, QString context)
{
    std::optional<RequestFailure> failure;
    try {
        co_await std::move(handler);
    } catch (const std::exception& error) {
        failure = RequestFailure::fromException(error);
    }
    if (failure && container)
        AdminSave::reportFailure(container, context, *failure);
}
} // namespace

namespace AdminSave {

QCoro::Task<bool> save(AppContainer* container, Json map, QString table, QString unsaved)
{
    const int tenant = container->signedInSession()->clientId();
    ApiService* api = container->apiServiceProvider();
    std::optional<Response> answered;
    try {
        answered = co_await api->saveMap(std::move(map), tenant, table);
    } catch (const std::exception& error) {
        // A refused session is told here, where the work it leaves unsaved is known; any other
        // failure goes on to the handler that runs the save.
        const RequestFailure failure = RequestFailure::fromException(error);
        if (!failure.endsSession())
            throw;
        AppLogger::error(QStringLiteral("AdminSave::save: ") + failure.logText());
        container->failureReporter()->report(
            failure, QStringLiteral("Erreur à la sauvegarde !"), unsaved);
        co_return false;
    }
    const Response& reply = *answered;
    if (!reply.success) {
        container->failureReporter()->report(RequestFailure::fromResponse(reply),
            QStringLiteral("Erreur à la sauvegarde !"), unsaved);
        co_return false;
    }
    if (!unsaved.isEmpty())
        container->failureReporter()->resolved(unsaved);
    co_return true;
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
