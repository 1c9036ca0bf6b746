#include "data/providers/agenda_providers.h"

#include "data/providers/app_container.h"

AgendaProviders::AgendaProviders(AppContainer* container)
    : ProviderGroup(container)
    , m_container(container)
{ }
