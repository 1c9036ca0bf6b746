/*
 * Keeps no copy of the id: both functions look up the root container at each call, and only the
 * reading one puts up with its absence.
 */
#include "utils/current_client_id.h"

#include "data/providers/app_container.h"
#include "data/providers/signed_in_session.h"

#include <stdexcept>

int currentClientId()
{
    AppContainer* container = appContainerRef();
    return container ? container->signedInSession()->clientId() : 0;
}

void setCurrentClientId(int id)
{
    AppContainer* container = appContainerRef();
    if (!container)
        throw std::logic_error("no signed-in session outside a root container");
    container->signedInSession()->setClientId(id);
}
