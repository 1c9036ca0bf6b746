#pragma once

#include "data/providers/provider_group.h"

class AgendaApiService;
class AppContainer;

// The holders of the agenda: the holders of the shown period, the chosen professional and room, the
// appointments of the window and the agenda's services. Owned by the state container and reached
// through it; each holder is added here as a lazy getter (see ProviderGroup::lazy), so that new
// holders of this area never touch AppContainer itself.
class AgendaProviders : public ProviderGroup
{
    Q_OBJECT
public:
    explicit AgendaProviders(AppContainer* container);

    // The container that owns this group, for holders built from the container's own.
    AppContainer* container() const { return m_container; }

    // The agenda's reads and writes of appointments, days and periods.
    AgendaApiService* agendaApiService();

private:
    AppContainer* m_container;
    AgendaApiService* m_agendaApiService = nullptr;
};
