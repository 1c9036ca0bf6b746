#include "data/providers/agenda_providers.h"

#include "data/providers/app_container.h"
#include "data/services/agenda_api_service.h"

AgendaProviders::AgendaProviders(AppContainer* container)
    : ProviderGroup(container)
    , m_container(container)
{ }

AgendaApiService* AgendaProviders::agendaApiService()
{
    return lazy(m_agendaApiService, [this] { return new AgendaApiService(m_container, this); });
}
