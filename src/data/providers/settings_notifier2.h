#pragma once

#include "data/models/ordered_text_map.h"
#include "data/providers/async_value.h"
#include "data/providers/settings_state2.h"
#include "data/providers/state_notifier.h"
#include "data/services/settings_parser.h"
#include "data/services/write_action.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class AppContainer;
class ApiService;
class SettingsService;
class RequestFailure;
class SignedInSession;
class User;
class WorkEntry;

// The settings holder through which every view and holder reads a setting. It loads the file
// once (defaults when that fails or takes longer than the load limit) and never ends in the
// error state; every change replaces the whole value.
class SettingsNotifier2 : public StateNotifier<AsyncValue<SettingsState2>>
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultLoadLimit { 3000 };
    // The notice that the root view shows when the file's settings loaded with some of them reset
    // to their defaults (AppSettings::resetKeys).
    static QString settingsResetNotice();

    // The holder shares `service` with its owner, and a load or a save in flight keeps it alive
    // even when the holder goes first.
    explicit SettingsNotifier2(std::shared_ptr<SettingsService> service, QObject* parent = nullptr,
        std::chrono::milliseconds loadLimit = defaultLoadLimit);

    // Starts the first load (once) and completes with the loaded value; throws AppException when
    // the holder is destroyed first.
    QCoro::Task<SettingsState2> build();
    // Starts the first load (once) without waiting for it; its end comes as changed().
    void startLoading() { _loadInitialSettings(); }

    // Typed read of one setting: bool, double and int through SettingsParser, any other type
    // (texts) as the raw text. The default while loading, or when the key is absent.
    template<typename T> T getSetting(const QString& key, const T& defaultValue) const;

    // Merges `changes` into the settings (existing keys keep their place, new ones are appended),
    // publishes the result and rewrites the file; the server is not touched. A failed write is
    // logged, and the new value stays published.
    QCoro::Task<> saveSettingsOnLocalFile(OrderedTextMap changes);

    SettingsService& service() const { return *m_service; }

    // ---- Synchronisation with the user's server row (settings_notifier2_sync.cpp) ----
    // The pause after every save that had changes, before saveSettingsLocalServer completes.
    static constexpr std::chrono::milliseconds settleDelay { 500 };

    // The one road for a change made while a user is signed in: keeps the entries of `changes`
    // that change something, publishes the merged settings with the server row to keep, rewrites
    // the file, saves the row to the server, then pauses for settleDelay. Nothing happens when
    // nothing changes or the settings are still loading. Never fails: a failure is logged, and
    // the new value and file stay. The new value is published at once; while an earlier change
    // is still being written, this one is written after it and the call returns at once.
    QCoro::Task<> saveSettingsLocalServer(OrderedTextMap changes);
    // The same road for taking one setting out: publishes the settings without `key`, rewrites
    // the file and saves the server row. Nothing happens when the key is absent or the settings
    // are still loading. Never fails: a failure is logged.
    //
    // A change that changes nothing is still written while the row's last write was not
    // confirmed (a lost reply): the user saving what shows learns whether it is stored.
    QCoro::Task<> removeSettingLocalServer(QString key);
    // Whether a change is being written to the file and the server row; writesFinished() comes
    // when the writer has written every change made meanwhile.
    bool isWriting() const { return m_persisting; }
    // Saves the user's preferences row built from `setting` to "public.settings" (a new row when
    // its id is absent or not above 0) and answers the row as sent, with the id that the server
    // gave a new row. Throws when the save fails or the server answers that it did not succeed,
    // and UnconfirmedWrite when no reply told whether it was stored.
    //
    // The row's writes are one write action (write_action.h) for as long as the same user is
    // signed in: a write whose reply was lost is sent again, exactly as it was, before the next
    // one, which then updates the row that it stored. So a lost reply neither stores a second row
    // nor loses the id of a new one.
    QCoro::Task<ServerSetting> saveSettingsToServer(ServerSetting setting);
    // At sign-in, before the token is published: hands `token` to the server access, reads the
    // signed-in user's row and, when there is one, lets it replace the local settings (the file
    // is rewritten); without one, the user starts with no row, no professional picked, and the
    // default language and look. Never fails: a failure is logged and leaves what was published
    // so far.
    QCoro::Task<> refreshSettingsFromServer(QString token);
    // The same user back at the locked window, whether or not the sign-in read the row again: the
    // changes whose save failed go again. Nothing happens for anyone else. Never fails.
    QCoro::Task<> sendUnstoredAgain();
    // Publishes `settings` with the held server row and rewrites the file; a failed write throws.
    QCoro::Task<> saveSettingsToLocal(AppSettings settings);
    // The settings that a server row's text describes: the defaults when the text is absent,
    // empty or unreadable (logged).
    static AppSettings mapServerSettingsToLocal(const ServerSetting& setting);

signals:
    void writesFinished();

private:
    void _loadInitialSettings();
    static QCoro::Task<> _runLoad(
        QPointer<SettingsNotifier2> self, std::shared_ptr<SettingsService> service);
    // Publishes the first value, unless one is already published (the load limit passed).
    void _publishLoaded(const AppSettings& settings);
    // The state container that owns this holder, for its server access and signed-in user.
    AppContainer* _container() const;
    AppContainer& _requireContainer() const;
    // Tells a failed save of the preferences, unless its token was refused after a new sign-in
    // replaced it or its reply belongs to a session that ended (`sentWith` is the token the save
    // went with): false for those, which were not told.
    static bool _reportFailure(AppContainer& container, const RequestFailure& failure,
        const std::optional<QString>& sentWith);
    ApiService& _api() const;
    // The signed-in user and tenant of the owning container.
    SignedInSession& _session() const;
    // Writes the published settings to the file and the server row after a change of
    // `changedKeys`, one write at a time (a change made during a write is written next), then
    // pauses for settleDelay. A call made while another writes returns at once.
    QCoro::Task<> _persist(QStringList changedKeys);
    // How a write of the settings ended.
    enum class PersistEnd {
        stored,
        // Failed, and told.
        failed,
        // Refused with a session that ended before its reply came, not told: nothing was stored.
        sessionEnded,
    };
    // Writes the settings published now to the file and the server row, sent with `sentWith`
    // (the token held when it began); a failure is logged.
    QCoro::Task<PersistEnd> _persistLatest(std::optional<QString> sentWith);
    // The row to keep for `text`: a copy of the held row, or a new row for the signed-in user.
    QCoro::Task<ServerSetting> _rowToKeep(std::optional<ServerSetting> held, QString text);
    // After a sign-in that found no row of the user's: holds no row, and forgets the professional,
    // the language and the look of the previous session (the file is rewritten when it held any).
    QCoro::Task<> _startWithoutServerRow();
    // Gives the held row the id that the server gave it, when it still has none.
    void _adoptServerId(int id);
    // The signed-in user and tenant; zeros without a container.
    std::pair<int, int> _signedInOwner() const;
    // Notes the values of `keys` in `sent` as not stored on the server, for `owner` (user,
    // tenant), whose save sent them.
    void _keepUnstored(
        const QStringList& keys, std::pair<int, int> owner, const OrderedTextMap& sent);
    // The settings published now, as texts.
    OrderedTextMap _heldSettings() const;
    // Whether `owner` is signed in again with another token than `sentWith`.
    bool _sessionBackFor(std::pair<int, int> owner, const std::optional<QString>& sentWith) const;
    // Lays the values whose save failed over the settings published now, when they are the
    // signed-in user's, and answers their keys; forgets them either way.
    QStringList _takeBackUnstored();
    // The same user back at the locked window: lays the values whose save failed over what the
    // server's row gave, and saves them; anyone else forgets them.
    QCoro::Task<> _restoreUnstored();
    // Publishes `row` as the server row to keep, with the settings published now.
    void _keepServerRow(const ServerSetting& row);
    // The entry of the signed-in user's preferences in the list of unsaved work, with the row's
    // write action: a new one when another user signed in since the last write.
    WorkEntry* _rowWork();
    // Whether the signed-in user's last row write is left unconfirmed.
    bool _rowWriteUnconfirmed() const;
    // Whether a change of the signed-in user is not known to be stored on the server: its save
    // failed, or was not confirmed.
    bool _hasUnstoredChanges() const;
    // The row to send for `setting`: `earlierId` is the id of the row that an unconfirmed write
    // of the same action stored, which a new row takes.
    static ServerSetting _serverRow(
        ServerSetting setting, std::optional<int> earlierId, const User& user, int tenant);
    // Sends `row` under `key`, and notes in `refusal` the exception that a refused session threw.
    static QCoro::Task<WriteAction::Outcome> _sendRow(std::shared_ptr<std::exception_ptr> refusal,
        QPointer<ApiService> api, ServerSetting row, WriteKey key);

    std::shared_ptr<SettingsService> m_service;
    std::chrono::milliseconds m_loadLimit;
    QTimer m_loadTimer;
    bool m_loadStarted = false;
    bool m_persisting = false;
    QStringList m_unsavedKeys;
    // The changes whose save to the server failed, none for a removed key, and whose they are
    // (user, tenant): a sign-in would otherwise put the server's older row over them.
    QHash<QString, std::optional<QString>> m_unstored;
    std::pair<int, int> m_unstoredOwner { 0, 0 };
    // The keys changed while the window was locked, not yet written.
    QSet<QString> m_changedWhileLocked;
    // Counts the rows that sign-ins put in place: a write begun under an earlier one keeps none.
    int m_rowGeneration = 0;
    // The preferences' entry in the list of unsaved work, which holds the writes of the row, and
    // whose row they write (user, tenant).
    QPointer<WorkEntry> m_rowWork;
    std::pair<int, int> m_rowWriteOwner { 0, 0 };
    // What the last row write threw when the server refused the session.
    std::shared_ptr<std::exception_ptr> m_rowWriteFailure = std::make_shared<std::exception_ptr>();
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
