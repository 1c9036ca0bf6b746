#include "data/providers/note_templates.h"

#include "data/models/response.h"
#include "data/models/user.h"
#include "data/providers/app_container.h"
#include "data/providers/signed_in_session.h"
#include "data/services/api_service.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"

QCoro::Task<QList<ServerSetting>> NoteTemplates::load(AppContainer* container)
{
    QString condition = QStringLiteral("id_client = ")
        + QString::number(container->signedInSession()->connectedUser().idClient)
        + QStringLiteral(" AND resource='case' AND is_deleted=0");
    return container->apiServiceProvider()->getListObject<ServerSetting>(
        QStringLiteral("public.settings"), std::move(condition), &ServerSetting::fromJson);
}

QCoro::Task<bool> NoteTemplates::store(AppContainer* container, ServerSetting row, WriteKey key)
{
    ApiService* api = container->apiServiceProvider();
    try {
        const Response response = co_await api->saveObject(row, std::move(key));
        co_return response.success;
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Erreur sauvegarde modèle: ") + exceptionText(error));
    }
    co_return false;
}
