#include "data/providers/api_client_notifier.h"

#include "data/providers/app_container.h"
#include "data/services/app_exception.h"
#include "utils/app_logger.h"
#include "utils/helper.h"

ApiClientNotifier::ApiClientNotifier(AppContainer* container, NotifierBase* settings)
    : StateNotifier(createApiClient(container), container)
    , m_container(container)
{
    if (settings)
        connect(settings, &NotifierBase::changed, this, &ApiClientNotifier::_followBaseUrl);
}

void ApiClientNotifier::_followBaseUrl()
{
    try {
        if (Helper::baseUrl() != state()->baseUrl())
            setState(createApiClient(m_container));
    } catch (const std::exception& error) {
        AppLogger::error(exceptionText(error));
    }
}
