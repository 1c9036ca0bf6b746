#include "presentation/widgets/search/contact_room_update.h"

#include "data/models/contact.h"
#include "data/models/response.h"
#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/record_providers.h"
#include "data/services/api_service.h"
#include "data/services/entity_api_service.h"
#include "utils/helper.h"

#include <nlohmann/json.hpp>

namespace {
void reportFailure()
{
    Helper::showToaster(ToasterColor::red, QStringLiteral("Erreur lors de la mise à jour"));
}
} // namespace

QCoro::Task<bool> ContactRoomUpdate::run(
    AppContainer* container, int contactId, int idClient, Local room)
{
    EntityApiService* entities = container->records()->entityApiServiceProvider();
    ApiService* api = container->apiServiceProvider();
    const std::shared_ptr<Entity> read
        = co_await entities->getSimpleEntity(QStringLiteral("person"), contactId);
    const auto* stored = dynamic_cast<const Contact*>(read.get());
    if (!stored) {
        reportFailure();
        co_return false;
    }
    Json object = stored->toJson();
    object["id_local"] = room.id.value_or(0);
    if (room.name)
        object["local"] = room.name->toStdString();
    else
        object["local"] = nullptr;
    const Response response
        = co_await api->saveMap(std::move(object), idClient, QStringLiteral("person.contact"));
    if (!response.success) {
        reportFailure();
        co_return false;
    }
    Helper::showToaster(ToasterColor::green, QStringLiteral("Emplacement mis à jour"));
    co_return true;
}
