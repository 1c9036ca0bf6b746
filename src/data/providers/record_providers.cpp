/*
 * Hands out the record services on request, each built by the lambda given to lazy() with this
 * group passed as its last argument. The notifier takes the repository from its own getter, so
 * asking for the notifier brings the repository into being as well.
 */
#include "data/providers/record_providers.h"

#include "data/providers/app_container.h"
#include "data/providers/reference_data_notifier.h"
#include "data/services/entity_api_service.h"
#include "data/services/reference_data_repository.h"

RecordProviders::RecordProviders(AppContainer* container)
    : ProviderGroup(container)
    , m_container(container)
{ }

EntityApiService* RecordProviders::entityApiServiceProvider()
{
    return lazy(m_entityApiService, [this] {
        return new EntityApiService(
            m_container, m_container->networkAccess(), m_container->apiServiceProvider(), this);
    });
}

ReferenceDataRepository* RecordProviders::referenceDataRepositoryProvider()
{
    return lazy(m_referenceDataRepository,
        [this] { return new ReferenceDataRepository(m_container->networkAccess(), this); });
}

ReferenceDataNotifier* RecordProviders::referenceDataNotifierProvider()
{
    return lazy(m_referenceData, [this] {
        auto* holder
            = new ReferenceDataNotifier(m_container, referenceDataRepositoryProvider(), this);
        // The constructor fetches nothing, so the first fetch is set off here, as part of building
        // the holder.
        holder->start();
        return holder;
    });
}
