#pragma once

#include "data/providers/state_notifier.h"

#include <QString>

#include <optional>

class AppContainer;

// Holds the session token; none means signed out. The program always starts signed out.
class AuthNotifier : public StateNotifier<std::optional<QString>>
{
    Q_OBJECT
public:
    explicit AuthNotifier(AppContainer* container);

    AppContainer* container() const { return m_container; }

private:
    AppContainer* m_container;
};
