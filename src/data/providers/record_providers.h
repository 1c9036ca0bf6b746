#pragma once

#include "data/providers/provider_group.h"

class AppContainer;
class EntityApiService;
class ReferenceDataNotifier;
class ReferenceDataRepository;

// The holders of the records' screens: the record services (contacts, companies, products, cases,
// documents, forms) and the holders of the open records' lists and pickers. Owned by the state
// container and reached through it; each holder is added here as a lazy getter (see
// ProviderGroup::lazy), so that new holders of this area never touch AppContainer itself.
class RecordProviders : public ProviderGroup
{
    Q_OBJECT
public:
    explicit RecordProviders(AppContainer* container);

    // The container that owns this group, for holders built from the container's own.
    AppContainer* container() const { return m_container; }

    // The search and reads of contacts, companies, products and cases.
    EntityApiService* entityApiServiceProvider();
    // The fetch of the reference bundle.
    ReferenceDataRepository* referenceDataRepositoryProvider();
    // The reference bundle read by every screen; its first fetch starts when it is first asked
    // for (after sign-in).
    ReferenceDataNotifier* referenceDataNotifierProvider();

private:
    AppContainer* m_container;
    EntityApiService* m_entityApiService = nullptr;
    ReferenceDataRepository* m_referenceDataRepository = nullptr;
    ReferenceDataNotifier* m_referenceData = nullptr;
};
