#pragma once

#include "data/providers/provider_group.h"

class AppContainer;

// The holders of the administration screens: the holders and services of users, roles, rights,
// sites, rooms and the server settings. Owned by the state container and reached through it; each
// holder is added here as a lazy getter (see ProviderGroup::lazy), so that new holders of this area
// never touch AppContainer itself.
class AdminProviders : public ProviderGroup
{
    Q_OBJECT
public:
    explicit AdminProviders(AppContainer* container);

    // The container that owns this group, for holders built from the container's own.
    AppContainer* container() const { return m_container; }

private:
    AppContainer* m_container;
};
