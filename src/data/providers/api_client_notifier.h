#pragma once

#include "data/api_client/api_client.h"
#include "data/providers/state_notifier.h"

#include <memory>

class AppContainer;

// The login client, published as apiClientProvider. It is built on the base address of the
// moment and built anew whenever the settings holder changes that address.
class ApiClientNotifier : public StateNotifier<std::shared_ptr<ApiClient>>
{
    Q_OBJECT
public:
    // `settings` is the holder whose changes may move the base address (may be null).
    ApiClientNotifier(AppContainer* container, NotifierBase* settings);

private:
    void _followBaseUrl();

    AppContainer* m_container;
};
