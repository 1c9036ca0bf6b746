/*
 * Reads and stores note templates as rows of public.settings, going through the container's API
 * service for both.
 */
#include "data/providers/note_templates.h"

#include "data/models/response.h"
#include "data/models/user.h"
#include "data/providers/app_container.h"
#include "data/providers/signed_in_session.h"
#include "data/services/api_service.h"
#include "data/services/app_logger.h"

QCoro::Task<QList<ServerSetting>> NoteTemplates::load(AppContainer* container)
{
    // The tenant's id comes from the signed-in session, so a user must be connected when this
    // runs.
    QString condition = QStringLiteral("id_client = ")
        + QString::number(container->signedInSession()->connectedUser().idClient)
        + QStringLiteral(" AND resource='case' AND is_deleted=0");
    return container->apiServiceProvider()->getListObject<ServerSetting>(
        QStringLiteral("public.settings"), std::move(condition), &ServerSetting::fromJson);
}

QCoro::Task<RowWrite::Result> NoteTemplates::store(
    AppContainer* container, ServerSetting row, WriteAction action)
{
    // Converted before the await and captured by value, so each build starts from the same row and
    // differs only in the stored id.
    const Json sent = row.toJson();
    const RowWrite::BuildRow build
        = [sent](std::optional<int> storedId) { return RowWrite::withId(sent, storedId); };
    RowWrite::Result result = co_await RowWrite::save(container->apiServiceProvider(),
        std::move(action), QStringLiteral("public.settings"), row.idClient, build);
    // Logging does not change the result: the caller still receives the failure.
    if (const std::optional<RequestFailure> failure = result.toTell())
        AppLogger::error(QStringLiteral("Erreur sauvegarde modèle: ") + failure->logText());
    co_return result;
}
