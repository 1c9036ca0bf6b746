#pragma once

#include "data/models/ordered_text_map.h"
#include "data/providers/async_value.h"
#include "data/providers/settings_state2.h"
#include "data/providers/state_notifier.h"
#include "data/services/settings_parser.h"

#include <QPointer>
#include <QString>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <type_traits>

class SettingsService;

// The settings holder through which every view and holder reads a setting. It loads the file
// once (defaults when that fails or takes longer than the load limit) and never ends in the
// error state; every change replaces the whole value.
class SettingsNotifier2 : public StateNotifier<AsyncValue<SettingsState2>>
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultLoadLimit { 3000 };

    // The holder shares `service` with its owner, and a load or a save in flight keeps it alive
    // even when the holder goes first.
    explicit SettingsNotifier2(std::shared_ptr<SettingsService> service, QObject* parent = nullptr,
        std::chrono::milliseconds loadLimit = defaultLoadLimit);

    // Starts the first load (once) and completes with the loaded value.
    QCoro::Task<SettingsState2> build();

    // Typed read of one setting: bool, double and int through SettingsParser, any other type
    // (texts) as the raw text. The default while loading, or when the key is absent.
    template<typename T> T getSetting(const QString& key, const T& defaultValue) const;

    // Merges `changes` into the settings (existing keys keep their place, new ones are appended),
    // publishes the result and rewrites the file; the server is not touched. A failed write is
    // logged, and the new value stays published.
    QCoro::Task<> saveSettingsOnLocalFile(OrderedTextMap changes);

    SettingsService& service() const { return *m_service; }

private:
    void _loadInitialSettings();
    static QCoro::Task<> _runLoad(
        QPointer<SettingsNotifier2> self, std::shared_ptr<SettingsService> service);
    // Publishes the first value, unless one is already published (the load limit passed).
    void _publishLoaded(const AppSettings& settings);

    std::shared_ptr<SettingsService> m_service;
    std::chrono::milliseconds m_loadLimit;
    QTimer m_loadTimer;
    bool m_loadStarted = false;
};

template<typename T>
T SettingsNotifier2::getSetting(const QString& key, const T& defaultValue) const
{
    if (!state().hasValue())
        return defaultValue;
    const std::optional<QString> raw = state().value().appSettings.rawSettings.value(key);
    const QVariant value = raw ? QVariant(*raw) : QVariant();
    if constexpr (std::is_same_v<T, bool>)
        return SettingsParser::parseBool(value, defaultValue);
    else if constexpr (std::is_same_v<T, double>)
        return SettingsParser::parseDouble(value, defaultValue);
    else if constexpr (std::is_same_v<T, int>)
        return SettingsParser::parseInt(value, defaultValue);
    else
        return raw ? T(*raw) : defaultValue;
}
