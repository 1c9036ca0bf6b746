/*
 * Changes a contact's room with one read and one save: the stored contact is fetched, its JSON
 * form gets the new room, and the whole object is sent back. Each way out tells the user once, and
 * the result tells the caller whether the save went through.
 */
#include "presentation/widgets/search/contact_room_update.h"

#include "data/models/contact.h"
#include "data/models/response.h"
#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/record_providers.h"
#include "data/services/api_service.h"
#include "data/services/app_logger.h"
#include "data/services/entity_api_service.h"
#include "data/services/request_failure.h"
#include "utils/helper.h"

#include <nlohmann/json.hpp>

namespace {
const QString heading = QStringLiteral("Erreur lors de la mise à jour");

void reportFailure(AppContainer* container, const RequestFailure& failure, const QString& contact)
{
    AppLogger::error(QStringLiteral("Room of a contact not saved: ") + failure.logText());
    container->failureReporter()->report(
        failure, heading, QStringLiteral("l'emplacement du contact « %1 »").arg(contact));
}
} // namespace

QCoro::Task<bool> ContactRoomUpdate::run(
    AppContainer* container, int contactId, int idClient, Local room)
{
    EntityApiService* entities = container->records()->entityApiServiceProvider();
    ApiService* api = container->apiServiceProvider();
    // The id stands in for the name until the contact is read, so an early failure speaks of « 42
    // » and a later one gives the full name.
    QString name = QString::number(contactId);
    try {
        const std::shared_ptr<Entity> read
            = co_await entities->fetchEntity(QStringLiteral("person"), contactId);
        // The cast gives null both when nothing came back and when the record is not a contact.
        const auto* stored = dynamic_cast<const Contact*>(read.get());
        if (!stored) {
            reportFailure(container,
                RequestFailure::fromText(QStringLiteral("the contact could not be read")), name);
            co_return false;
        }
        name = stored->getFullname();
        Json object = stored->toJson();
        // Both fields are set together, so the former room's name cannot stay beside the new id. A
        // room without an id is sent as 0, one without a name as null.
        object["id_local"] = room.id.value_or(0);
        if (room.name)
            object["local"] = room.name->toStdString();
        else
            object["local"] = nullptr;
        const Response response = co_await api->saveMap(
            std::move(object), idClient, QStringLiteral("person.contact"), WriteKey::oneOff());
        if (!response.success) {
            reportFailure(container, RequestFailure::fromResponse(response), name);
            co_return false;
        }
    } catch (const std::exception& error) {
        // Covers the read, the JSON work and the save alike, with whichever name is known by then.
        reportFailure(container, RequestFailure::fromException(error), name);
        co_return false;
    }
    Helper::showToaster(ToasterColor::green, QStringLiteral("Emplacement mis à jour"));
    co_return true;
}
