#pragma once

#include "data/api_client/api_client.h"
#include "data/providers/state_notifier.h"

#include <QString>

#include <memory>

class AppContainer;

// The login client, published as apiClientProvider. It is built anew whenever the settings holder
// changes the base address; the replaced client is destroyed once no caller holds it, which
// aborts what it still has in flight.
class ApiClientNotifier : public StateNotifier<std::shared_ptr<ApiClient>>
{
    Q_OBJECT
public:
    // `settings` is the holder whose changes may move the base address (may be null).
    ApiClientNotifier(AppContainer* container, NotifierBase* settings);

private:
    void _followBaseUrl();

    AppContainer* m_container;
    // The base address when the current client was built.
    QString m_address;
};
