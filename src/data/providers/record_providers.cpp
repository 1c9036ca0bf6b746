#include "data/providers/record_providers.h"

#include "data/providers/app_container.h"

RecordProviders::RecordProviders(AppContainer* container)
    : ProviderGroup(container)
    , m_container(container)
{ }
