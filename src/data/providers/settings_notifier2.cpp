/*
 * Loads the settings once, publishes them, and merges later changes into the published value
 * before writing the file. The load races a timer: whichever ends first publishes through
 * _publishLoaded, and the other is ignored. A failed load publishes default settings, so waiting
 * callers still get a value. The coroutines may outlast the holder, so they guard it with a
 * QPointer or keep their own share of the service.
 */
#include "data/providers/settings_notifier2.h"

#include "data/providers/next_change.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "data/services/settings_service.h"

#include <nlohmann/json.hpp>

SettingsNotifier2::SettingsNotifier2(
    std::shared_ptr<SettingsService> service, QObject* parent, std::chrono::milliseconds loadLimit)
    : StateNotifier(AsyncValue<SettingsState2>::loading(), parent)
    , m_service(std::move(service))
    , m_loadLimit(loadLimit)
{
    m_loadTimer.setSingleShot(true);
    connect(&m_loadTimer, &QTimer::timeout, this, [this] { _publishLoaded(AppSettings()); });
}

QCoro::Task<SettingsState2> SettingsNotifier2::build()
{
    QPointer<SettingsNotifier2> self(this);
    _loadInitialSettings();
    // Any change wakes the wait, so the state is tested again, and the guarded pointer before it,
    // because the holder may be gone by then.
    while (self && self->state().isLoading())
        co_await nextChange(self.data());
    if (!self)
        throw AppException(QStringLiteral("settings holder destroyed while loading"));
    co_return self->state().value();
}

QCoro::Task<> SettingsNotifier2::saveSettingsOnLocalFile(OrderedTextMap changes)
{
    // Changes that arrive before the load has ended are dropped, as there are no settings yet to
    // merge them into.
    if (!state().hasValue())
        co_return;
    const SettingsState2 current = state().value();
    OrderedTextMap merged = current.appSettings.rawSettings;
    // A key already present takes the new value: a=1, b=2 changed by b=3, c=4 gives a=1, b=3, c=4.
    for (const auto& [key, value] : changes)
        merged.insert(key, value);
    SettingsState2 next { AppSettings::fromJson(merged.toJson()), current.serverSetting };
    // Keeps the held server row's text equal to the new settings in memory; nothing is sent from
    // here.
    if (next.serverSetting)
        next.serverSetting->text = next.appSettings.toJsonText();
    setState(AsyncValue<SettingsState2>::data(next));
    try {
        // This copy lives in the coroutine frame and keeps the service alive if the holder is
        // destroyed during the write. No member is touched after the wait.
        const std::shared_ptr<SettingsService> service = m_service;
        co_await service->saveLocalSettings(next.appSettings);
        AppLogger::info(QStringLiteral("✅ ") + QString::number(changes.size())
            + QStringLiteral(" réglage(s) mis à jour (Fichier Local)"));
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("❌ Erreur lors de la sauvegarde des réglages : ")
            + exceptionText(error));
    }
}

void SettingsNotifier2::_loadInitialSettings()
{
    if (m_loadStarted)
        return;
    m_loadStarted = true;
    // Started before the load, so that a load ending at once finds the timer running and stops it.
    m_loadTimer.start(m_loadLimit);
    runDetached(_runLoad(QPointer<SettingsNotifier2>(this), m_service),
        QStringLiteral("Chargement des réglages"));
}

QCoro::Task<> SettingsNotifier2::_runLoad(
    QPointer<SettingsNotifier2> self, std::shared_ptr<SettingsService> service)
{
    AppSettings settings;
    try {
        settings = co_await service->loadSettings();
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Error loading settings: ") + exceptionText(error)
            + QStringLiteral(". Returning default settings."));
    }
    if (self)
        self->_publishLoaded(settings);
}

void SettingsNotifier2::_publishLoaded(const AppSettings& settings)
{
    // With the limit at 3000 ms, a load that ends after 4000 ms finds the defaults published and
    // its settings are not used.
    if (!state().isLoading())
        return;
    m_loadTimer.stop();
    setState(AsyncValue<SettingsState2>::data(SettingsState2 { settings, std::nullopt }));
}

QString SettingsNotifier2::settingsResetNotice()
{
    return QStringLiteral("Certains réglages illisibles ont été remis à leur valeur par défaut.");
}
