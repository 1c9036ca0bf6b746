#include "data/providers/auth_notifier.h"

#include "data/providers/app_container.h"

AuthNotifier::AuthNotifier(AppContainer* container)
    : StateNotifier(std::nullopt, container)
    , m_container(container)
{ }
