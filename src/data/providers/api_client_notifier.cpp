/*
 * Replaces the published login client when the container's base address differs from the one the
 * current client was built with.
 */
#include "data/providers/api_client_notifier.h"

#include "data/providers/app_container.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"

ApiClientNotifier::ApiClientNotifier(AppContainer* container, NotifierBase* settings)
    : StateNotifier(createApiClient(container, container->networkAccess()), container)
    , m_container(container)
    , m_address(state()->baseUrl())
{
    if (settings)
        connect(settings, &NotifierBase::changed, this, &ApiClientNotifier::_followBaseUrl);
}

void ApiClientNotifier::_followBaseUrl()
{
    try {
        const QString address
            = m_container ? m_container->baseUrl() : RequestContext::defaultBaseUrl();
        // A change that leaves the address alone must not replace the client, which may have
        // requests running.
        if (address == m_address)
            return;
        m_address = address;
        setState(createApiClient(m_container, m_container->networkAccess()));
    } catch (const std::exception& error) {
        // baseUrl() throws when the settings failed to load; the current client then stays
        // published.
        AppLogger::error(exceptionText(error));
    }
}
