/*
 * Reads and writes the toast host held in the environment's seams; the key itself keeps no state.
 */
#include "data/platform/toast_host.h"

#include "data/platform/environment.h"

ToastHost* ScaffoldMessengerKey::currentState() const
{
    return Environment::current().seams().toastHost;
}

void ScaffoldMessengerKey::attach(ToastHost* host)
{
    Environment::current().setToastHost(host);
}

void ScaffoldMessengerKey::detach(ToastHost* host)
{
    // A host that leaves after another has registered must not remove its successor.
    if (currentState() == host)
        Environment::current().setToastHost(nullptr);
}

ScaffoldMessengerKey& scaffoldMessengerKey()
{
    static ScaffoldMessengerKey key;
    return key;
}
