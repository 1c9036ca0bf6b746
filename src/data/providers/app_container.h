#pragma once

#include "data/providers/computed_notifier.h"
#include "data/providers/state_notifier.h"

#include <QObject>
#include <QString>

#include <optional>

class AuthNotifier;
class SpinnerNotifier;

using TokenNotifier = ComputedNotifier<std::optional<QString>>;

// Owns every state holder of one run of the user interface. Each holder is built on first use
// and lives as long as the container; the accessors carry the holders' published names.
class AppContainer : public QObject
{
    Q_OBJECT
public:
    explicit AppContainer(QObject* parent = nullptr);
    ~AppContainer() override;

    // The session token holder.
    AuthNotifier* authNotifierProvider();
    // The token as read by the views and the server callers; follows authNotifierProvider.
    TokenNotifier* authTokenProvider();
    // Set around the agenda's saves and deletes; watched by no view.
    StateNotifier<bool>* isLoadingProvider();
    StateNotifier<QString>* textLoadingProvider();
    // The busy overlay shown over the whole window.
    SpinnerNotifier* spinnerNotifierProvider();
    // Set once the login view's stored size has been applied in this run; never set back.
    StateNotifier<bool>* initialLoginSizeAppliedProvider();

private:
    AuthNotifier* m_auth = nullptr;
    TokenNotifier* m_authToken = nullptr;
    StateNotifier<bool>* m_isLoading = nullptr;
    StateNotifier<QString>* m_textLoading = nullptr;
    SpinnerNotifier* m_spinner = nullptr;
    StateNotifier<bool>* m_initialLoginSizeApplied = nullptr;
};

// The root view's container, for code that is not a view. Null until the root view is built.
AppContainer* appContainerRef();
// Called by the root view on each build (and by tests); nullptr forgets the container.
void setAppContainerRef(AppContainer* container);
