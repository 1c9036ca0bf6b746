#include "data/providers/admin_providers.h"

#include "data/providers/app_container.h"

AdminProviders::AdminProviders(AppContainer* container)
    : ProviderGroup(container)
    , m_container(container)
{ }
