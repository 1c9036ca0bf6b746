#pragma once

#include "data/models/local.h"

#include <QCoro/QCoroTask>

class AppContainer;

// Moves a contact to another room from the search panel. A search row may carry only part of
// the contact, so the contact is read whole from the server first and that is what is saved,
// with "id_local" and "local" set to the room's id and name.
class ContactRoomUpdate
{
public:
    ContactRoomUpdate() = delete;

    // Saves contact `contactId` of tenant `idClient` in `room` and says so: "Emplacement mis à
    // jour" in green once the server confirmed; when the contact cannot be read or the save
    // fails, the failure reporter tells it under "Erreur lors de la mise à jour" (a 401 by the
    // session announcement). True once saved; nothing is thrown.
    static QCoro::Task<bool> run(AppContainer* container, int contactId, int idClient, Local room);
};
