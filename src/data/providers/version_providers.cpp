/*
 * Creates the holders of the installed and the published version on first request. The installed
 * version is known at once, so its holder starts with its final value. The published one comes
 * from a request, so its holder starts as loading and is filled in by a callback.
 */
#include "data/providers/version_providers.h"

#include "data/providers/app_container.h"
#include "data/services/api_service.h"
#include "data/services/run_for.h"

#include <QCoreApplication>

VersionProviders::VersionProviders(AppContainer* container)
    : ProviderGroup(container)
    , m_container(container)
{ }

LocalVersionNotifier* VersionProviders::localVersionProvider()
{
    return lazy(m_local, [&] {
        const QString version = QCoreApplication::applicationVersion();
        return new LocalVersionNotifier(version.isEmpty()
                ? AsyncValue<QString>::error(QStringLiteral("Version inconnue"))
                : AsyncValue<QString>::data(version),
            this);
    });
}

LatestVersionNotifier* VersionProviders::latestVersionProvider()
{
    return lazy(m_latest, [&] {
        using Value = AsyncValue<std::optional<SoftwareVersion>>;
        auto* holder = new LatestVersionNotifier(Value::loading(), this);
        // Both outcomes write to the holder already handed to callers, so they must watch it
        // instead of reading it once.
        runFor(
            holder, m_container->apiServiceProvider()->fetchLatestVersion(),
            [holder](std::optional<SoftwareVersion> latest) {
                holder->setState(Value::data(std::move(latest)));
            },
            [holder](const QString& error) { holder->setState(Value::error(error)); },
            QStringLiteral("Version publiée"));
        return holder;
    });
}
