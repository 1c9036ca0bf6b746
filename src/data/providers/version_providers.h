#pragma once

#include "data/models/software_version.h"
#include "data/providers/async_value.h"
#include "data/providers/provider_group.h"
#include "data/providers/state_notifier.h"

#include <QString>

#include <optional>

class AppContainer;

using LocalVersionNotifier = StateNotifier<AsyncValue<QString>>;
using LatestVersionNotifier = StateNotifier<AsyncValue<std::optional<SoftwareVersion>>>;

// The two versions that the login window compares. Each is read the first time it is asked for
// and then kept for the whole run: a return to the login window after a log-off shows the same
// values without asking again.
class VersionProviders : public ProviderGroup
{
    Q_OBJECT
public:
    explicit VersionProviders(AppContainer* container);

    // The installed version, the application's version text; an error when the program carries
    // none.
    LocalVersionNotifier* localVersionProvider();
    // The published version (ApiService::fetchLatestVersion): loading, then a record or none when
    // the request failed.
    LatestVersionNotifier* latestVersionProvider();
    // Whether the published version has been asked for in this run.
    bool latestVersionAsked() const { return m_latest != nullptr; }

private:
    AppContainer* m_container;
    LocalVersionNotifier* m_local = nullptr;
    LatestVersionNotifier* m_latest = nullptr;
};
