// The settings holder's side of the user's preferences row on the server ("public.settings",
// resource "properties"): replaced from the server at sign-in, saved after every change.
#include "data/providers/settings_notifier2.h"

#include "data/models/json_text.h"
#include "data/models/pure_helper.h"
#include "data/models/response.h"
#include "data/models/user.h"
#include "data/providers/app_container.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/session_lock.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/unsaved_work_list.h"
#include "data/providers/work_entry.h"
#include "data/services/api_service.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/request_failure.h"
#include "data/services/settings_service.h"
#include "data/services/unconfirmed_write.h"

#include <QStringList>

#include <limits>
#include <utility>

#include <QCoro/QCoroTimer>

#include <nlohmann/json.hpp>

namespace {

const QString settingsTable = QStringLiteral("public.settings");
const QString propertiesResource = QStringLiteral("properties");
// How the list of unsaved work names the user's preferences.
const QString preferencesName = QStringLiteral("vos préférences");

QString userRowCondition(int userId)
{
    return QStringLiteral("id_user = ") + QString::number(userId)
        + QStringLiteral(" AND resource='properties' AND is_deleted=0");
}

std::optional<int> idInReply(const Response& reply)
{
    if (!reply.data || !reply.data->is_object())
        return std::nullopt;
    const auto id = reply.data->find("id");
    if (id == reply.data->end() || !id->is_number_integer())
        return std::nullopt;
    const auto value = id->get<std::int64_t>();
    if (value <= 0 || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

QCoro::Task<> SettingsNotifier2::saveSettingsLocalServer(OrderedTextMap changes)
{
    if (!state().hasValue())
        co_return;
    SettingsState2 next = state().value();
    OrderedTextMap merged = next.appSettings.rawSettings;
    QStringList keptKeys;
    for (const auto& [key, value] : changes) {
        if (merged.value(key) == std::optional<QString>(value))
            continue;
        merged.insert(key, value);
        keptKeys.append(key);
    }
    if (keptKeys.isEmpty()) {
        if (!_rowWriteUnconfirmed()) {
            AppLogger::info(
                QStringLiteral("ℹ️ Aucune modification détectée, sauvegarde annulée."));
            co_return;
        }
        // Saved again as it shows while the row's last write is not confirmed: sent again.
        for (const auto& [key, value] : changes)
            keptKeys.append(key);
    }
    next.appSettings = AppSettings::fromJson(merged.toJson());
    setState(AsyncValue<SettingsState2>::data(std::move(next)));
    co_await _persist(std::move(keptKeys));
}

QCoro::Task<> SettingsNotifier2::removeSettingLocalServer(QString key)
{
    if (!state().hasValue())
        co_return;
    SettingsState2 next = state().value();
    OrderedTextMap remaining = next.appSettings.rawSettings;
    if (!remaining.remove(key))
        co_return;
    next.appSettings = AppSettings::fromJson(remaining.toJson());
    setState(AsyncValue<SettingsState2>::data(std::move(next)));
    QStringList changedKeys { key };
    co_await _persist(std::move(changedKeys));
}

QCoro::Task<> SettingsNotifier2::_persist(QStringList changedKeys)
{
    m_unsavedKeys.append(changedKeys);
    // What changes while the window is locked is the program's (the signed-out look), not the
    // user's: it is not kept for the user's return.
    if (AppContainer* app = _container(); app && app->sessionLock()->isLocked()) {
        for (const QString& key : changedKeys)
            m_changedWhileLocked.insert(key);
    }
    // One writer at a time: two interleaved writes could finish out of order and leave the file
    // or the server row without the later change. The running writer takes what came meanwhile.
    if (m_persisting)
        co_return;
    m_persisting = true;
    QPointer<SettingsNotifier2> self(this);
    bool allSaved = true;
    while (!m_unsavedKeys.isEmpty()) {
        const QStringList keys = std::exchange(m_unsavedKeys, {});
        QStringList usersKeys;
        for (const QString& key : keys) {
            if (!m_changedWhileLocked.remove(key))
                usersKeys.append(key);
        }
        // Whose values go, and which: the reply may come once someone else is signed in.
        const std::pair<int, int> owner = _signedInOwner();
        const OrderedTextMap sent = _heldSettings();
        AppContainer* app = _container();
        const std::optional<QString> sentWith = app ? app->token() : std::nullopt;
        const PersistEnd end = co_await _persistLatest(sentWith);
        if (!self)
            co_return;
        if (end == PersistEnd::stored) {
            // Every held value went with this save, those of earlier failures too.
            m_unstored.clear();
            AppLogger::info(
                QStringLiteral("✅ Mise à jour réussie pour : ") + keys.join(QStringLiteral(", ")));
            continue;
        }
        allSaved = false;
        _keepUnstored(usersKeys, owner, sent);
        // Refused with a session that ended while the same user has signed in again since: the
        // return has already laid its row over the settings, so the values go again now.
        if (end == PersistEnd::sessionEnded && _sessionBackFor(owner, sentWith))
            m_unsavedKeys.append(_takeBackUnstored());
    }
    m_persisting = false;
    emit writesFinished();
    if (allSaved)
        AppLogger::info(QStringLiteral("✅ Tout est synchronisé"));
    co_await QCoro::sleepFor(settleDelay);
}

QCoro::Task<SettingsNotifier2::PersistEnd> SettingsNotifier2::_persistLatest(
    std::optional<QString> sentWith)
{
    const std::shared_ptr<SettingsService> keepService = m_service;
    QPointer<SettingsNotifier2> self(this);
    const int generation = m_rowGeneration;
    try {
        const SettingsState2 held = state().value();
        const ServerSetting row
            = co_await _rowToKeep(held.serverSetting, held.appSettings.toJsonText());
        if (!self)
            co_return PersistEnd::failed;
        if (generation == m_rowGeneration)
            _keepServerRow(row);
        co_await keepService->saveLocalSettings(held.appSettings);
        if (!self)
            co_return PersistEnd::failed;
        const ServerSetting saved = co_await saveSettingsToServer(row);
        if (!self)
            co_return PersistEnd::failed;
        if (saved.id && (!row.id || *row.id <= 0) && generation == m_rowGeneration)
            _adoptServerId(*saved.id);
        co_return PersistEnd::stored;
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("❌ Erreur lors de la synchronisation des réglages : ")
            + exceptionText(error));
        // The choice shows on screen: the user learns that it was not kept.
        AppContainer* container = self ? self->_container() : nullptr;
        if (container
            && !_reportFailure(*container, RequestFailure::fromException(error), sentWith))
            co_return PersistEnd::sessionEnded;
    }
    co_return PersistEnd::failed;
}

bool SettingsNotifier2::_reportFailure(
    AppContainer& container, const RequestFailure& failure, const std::optional<QString>& sentWith)
{
    // The token was refused after a new sign-in brought another one (the save that the lock's
    // sign-out sent, answered once the same user was back): the session open now is not the one
    // refused. What was not stored stays held and goes with the next save.
    const std::optional<QString> heldNow = container.token();
    const bool refusedBefore
        = failure.endsSession() && heldNow && !heldNow->isEmpty() && heldNow != sentWith;
    if (refusedBefore || failure.kind() == RequestFailure::Kind::endedSession) {
        AppLogger::warning(QStringLiteral("Refus d'une session terminée ignoré (réglages)."));
        return false;
    }
    container.failureReporter()->report(failure, QStringLiteral("Préférences non enregistrées."));
    return true;
}

QCoro::Task<ServerSetting> SettingsNotifier2::saveSettingsToServer(ServerSetting setting)
{
    try {
        SignedInSession& session = _session();
        const User user = session.connectedUser();
        const int tenant = session.clientId();
        QPointer<ApiService> api(&_api());
        // Read after the await rather than the holder, which may be gone by then.
        const std::shared_ptr<std::exception_ptr> refusal = m_rowWriteFailure;
        *refusal = nullptr;
        // The row as the last attempt sends it.
        auto sent = std::make_shared<ServerSetting>();
        // Made before the await: a lambda made inside an awaited call is destroyed twice by the
        // compiler we build with.
        const WriteAction::MakeAttempt make = [refusal, api, setting, user, tenant, sent](
                                                  std::optional<int> earlierId) {
            *sent = _serverRow(setting, earlierId, user, tenant);
            const ServerSetting row = *sent;
            return [refusal, api, row](WriteKey key) { return _sendRow(refusal, api, row, key); };
        };
        WriteAction write = _rowWork()->write();
        const WriteAction::Outcome outcome = co_await write.send(make);
        switch (outcome.end) {
        case WriteAction::End::confirmed:
            break;
        case WriteAction::End::unconfirmed:
            throw UnconfirmedWrite(QStringLiteral("préférences"));
        case WriteAction::End::sessionRefused:
            if (*refusal)
                std::rethrow_exception(std::exchange(*refusal, nullptr));
            throw AppException(QStringLiteral("Session expirée (401)"));
        case WriteAction::End::refused:
        case WriteAction::End::storedAlready:
            throw AppException(QStringLiteral("le serveur n'a pas enregistré les préférences"));
        }
        AppLogger::info(QStringLiteral("✅ Configuration sauvegardée sur le serveur."));
        ServerSetting row = *sent;
        if (*row.id > 0)
            co_return row;
        // A new row: take the id that the server gave it, from the reply or by reading it again,
        // so that the next save updates this row instead of adding another.
        row.id = outcome.storedId;
        if (!row.id && row.idUser && api) {
            const std::optional<ServerSetting> stored
                = co_await api->getObjectFromCondition<ServerSetting>(
                    settingsTable, userRowCondition(*row.idUser), &ServerSetting::fromJson);
            if (stored && stored->id && *stored->id > 0)
                row.id = stored->id;
        }
        co_return row;
    } catch (const std::exception& error) {
        AppLogger::error(
            QStringLiteral("❌ Erreur lors de la sauvegarde serveur : ") + exceptionText(error));
        throw;
    }
}

ServerSetting SettingsNotifier2::_serverRow(
    ServerSetting setting, std::optional<int> earlierId, const User& user, int tenant)
{
    if ((!setting.id || *setting.id <= 0) && earlierId)
        setting.id = earlierId;
    if (!setting.id || *setting.id <= 0) {
        ServerSetting row(0, tenant, user.id, propertiesResource, setting.text);
        row.createDate = PureHelper::updateDate();
        row.updateDate = row.createDate;
        return row;
    }
    ServerSetting::Changes changes;
    changes.idClient = tenant;
    changes.idUser = user.id;
    changes.resource = propertiesResource;
    changes.resourceName = user.key;
    return setting.copyWith(PureHelper::updateDate(), changes);
}

QCoro::Task<WriteAction::Outcome> SettingsNotifier2::_sendRow(
    std::shared_ptr<std::exception_ptr> refusal, QPointer<ApiService> api, ServerSetting row,
    WriteKey key)
{
    if (!api)
        co_return WriteAction::Outcome {};
    Response reply;
    try {
        reply = co_await api->saveObject(row, std::move(key));
    } catch (const std::exception& error) {
        // A refused session is thrown: kept whole, to be thrown again to the writer.
        *refusal = std::current_exception();
        co_return WriteAction::Outcome { WriteAction::endOf(RequestFailure::fromException(error)),
            std::nullopt };
    }
    if (!reply.success)
        co_return WriteAction::Outcome { WriteAction::endOf(reply), std::nullopt };
    co_return WriteAction::Outcome { WriteAction::End::confirmed, idInReply(reply) };
}

WorkEntry* SettingsNotifier2::_rowWork()
{
    const std::pair<int, int> owner = _signedInOwner();
    if (!m_rowWork || owner != m_rowWriteOwner) {
        // Another user's row: what was sent for the previous one is not sent again.
        delete m_rowWork;
        AppContainer* app = _container();
        m_rowWork = new WorkEntry(
            app ? app->unsavedWork() : nullptr, EditorKind::preferences,
            [] { return preferencesName; }, this);
        m_rowWork->setUnsavedTest([this] { return _hasUnstoredChanges(); });
        m_rowWriteOwner = owner;
    }
    return m_rowWork;
}

bool SettingsNotifier2::_rowWriteUnconfirmed() const
{
    return m_rowWork && _signedInOwner() == m_rowWriteOwner && m_rowWork->write().isUnconfirmed();
}

bool SettingsNotifier2::_hasUnstoredChanges() const
{
    return _rowWriteUnconfirmed() || (!m_unstored.isEmpty() && _signedInOwner() == m_unstoredOwner);
}

QCoro::Task<> SettingsNotifier2::refreshSettingsFromServer(QString token)
{
    QPointer<SettingsNotifier2> self(this);
    try {
        ApiService& api = _api();
        // The token holder publishes the token only once the settings are in place.
        _session().setSignInToken(token);
        const std::optional<int> userId = _session().connectedUser().id;
        const std::optional<ServerSetting> row = co_await api.getObjectFromCondition<ServerSetting>(
            settingsTable, userRowCondition(userId.value_or(0)), &ServerSetting::fromJson);
        if (!self)
            co_return;
        // A write still on its way belongs to the row held before: it keeps no row from now on.
        ++m_rowGeneration;
        if (!row) {
            co_await _startWithoutServerRow();
        } else {
            const AppSettings settings = mapServerSettingsToLocal(*row);
            setState(AsyncValue<SettingsState2>::data(SettingsState2 { settings, row }));
            co_await saveSettingsToLocal(settings);
        }
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Erreur synchro : ") + exceptionText(error));
    }
    if (self)
        co_await self->_restoreUnstored();
}

std::pair<int, int> SettingsNotifier2::_signedInOwner() const
{
    AppContainer* container = _container();
    if (!container)
        return { 0, 0 };
    const SignedInSession& session = *container->signedInSession();
    const std::optional<User>& user = session.signedInUser();
    return { user ? user->id.value_or(0) : 0, session.clientId() };
}

void SettingsNotifier2::_keepUnstored(
    const QStringList& keys, std::pair<int, int> owner, const OrderedTextMap& sent)
{
    if (keys.isEmpty())
        return;
    AppLogger::info(QStringLiteral("Préférences non enregistrées gardées : ")
        + keys.join(QStringLiteral(", ")));
    if (owner != m_unstoredOwner)
        m_unstored.clear();
    m_unstoredOwner = owner;
    for (const QString& key : keys)
        m_unstored.insert(key, sent.value(key));
}

OrderedTextMap SettingsNotifier2::_heldSettings() const
{
    return state().hasValue() ? state().value().appSettings.rawSettings : OrderedTextMap();
}

bool SettingsNotifier2::_sessionBackFor(
    std::pair<int, int> owner, const std::optional<QString>& sentWith) const
{
    AppContainer* container = _container();
    if (!container || owner != _signedInOwner())
        return false;
    const std::optional<QString> heldNow = container->token();
    return heldNow && !heldNow->isEmpty() && heldNow != sentWith;
}

QStringList SettingsNotifier2::_takeBackUnstored()
{
    const auto unstored = std::exchange(m_unstored, {});
    if (unstored.isEmpty() || !state().hasValue() || _signedInOwner() != m_unstoredOwner)
        return {};
    SettingsState2 next = state().value();
    OrderedTextMap merged = next.appSettings.rawSettings;
    QStringList keys;
    for (auto change = unstored.cbegin(); change != unstored.cend(); ++change) {
        if (change.value())
            merged.insert(change.key(), *change.value());
        else
            merged.remove(change.key());
        keys.append(change.key());
    }
    AppLogger::info(QStringLiteral("Préférences non enregistrées reprises : ")
        + keys.join(QStringLiteral(", ")));
    next.appSettings = AppSettings::fromJson(merged.toJson());
    setState(AsyncValue<SettingsState2>::data(std::move(next)));
    return keys;
}

QCoro::Task<> SettingsNotifier2::_restoreUnstored()
{
    AppContainer* container = _container();
    const bool returning = container && container->sessionLock()->keepsWork();
    if (!returning) {
        m_unstored.clear();
        co_return;
    }
    co_await sendUnstoredAgain();
}

QCoro::Task<> SettingsNotifier2::sendUnstoredAgain()
{
    QStringList keys = _takeBackUnstored();
    if (!keys.isEmpty())
        co_await _persist(std::move(keys));
}

QCoro::Task<> SettingsNotifier2::_startWithoutServerRow()
{
    if (!state().hasValue())
        co_return;
    // The held row, if any, was the previous sign-in's; so were the professional picked then and
    // the language and look: the user starts with the defaults.
    SettingsState2 next = state().value();
    next.serverSetting.reset();
    OrderedTextMap remaining = next.appSettings.rawSettings;
    bool hadChoice = false;
    for (const QString& key :
        { QStringLiteral("professionalId"), QStringLiteral("localeCode"), QStringLiteral("theme") })
        hadChoice = remaining.remove(key) || hadChoice;
    if (hadChoice)
        next.appSettings = AppSettings::fromJson(remaining.toJson());
    setState(AsyncValue<SettingsState2>::data(next));
    if (hadChoice)
        co_await saveSettingsToLocal(next.appSettings);
}

QCoro::Task<> SettingsNotifier2::saveSettingsToLocal(AppSettings settings)
{
    std::optional<ServerSetting> held;
    if (state().hasValue())
        held = state().value().serverSetting;
    setState(AsyncValue<SettingsState2>::data(SettingsState2 { settings, held }));
    const std::shared_ptr<SettingsService> keepService = m_service;
    co_await keepService->saveLocalSettings(settings);
    AppLogger::info(QStringLiteral("New Settings saved"));
}

AppSettings SettingsNotifier2::mapServerSettingsToLocal(const ServerSetting& setting)
{
    if (!setting.text || setting.text->isEmpty())
        return AppSettings();
    try {
        const Json decoded = JsonText::parse(setting.text->toStdString());
        if (!decoded.is_object())
            throw AppException(QStringLiteral("le texte n'est pas un objet JSON"));
        return AppSettings::fromJson(decoded);
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Erreur lors du décodage du JSON settings : ")
            + QString::fromUtf8(error.what()));
        return AppSettings();
    }
}

AppContainer* SettingsNotifier2::_container() const
{
    return qobject_cast<AppContainer*>(parent());
}

AppContainer& SettingsNotifier2::_requireContainer() const
{
    AppContainer* container = _container();
    if (!container)
        throw AppException(QStringLiteral("réglages sans accès au serveur"));
    return *container;
}

ApiService& SettingsNotifier2::_api() const
{
    return *_requireContainer().apiServiceProvider();
}

SignedInSession& SettingsNotifier2::_session() const
{
    return *_requireContainer().signedInSession();
}

QCoro::Task<ServerSetting> SettingsNotifier2::_rowToKeep(
    std::optional<ServerSetting> held, QString text)
{
    // Only the signed-in user's own row is written again; another user's gets a row of their own.
    if (held && held->idUser == _session().connectedUser().id) {
        ServerSetting::Changes changes;
        changes.text = text;
        co_return held->copyWith(PureHelper::updateDate(), changes);
    }
    SignedInSession& session = _session();
    const User& user = session.connectedUser();
    ServerSetting row(0, session.clientId(), user.id, propertiesResource, text);
    row.name = QStringLiteral("Préférences de ") + user.key;
    row.resourceName = user.key;
    row.idResource = 0;
    row.key = QString();
    row.value = QString();
    row.note = QStringLiteral("Contient les préférences (propriétés) de l'utilisateur");
    row.ordre = 0;
    row.isnotModifiable = 0;
    row.isDeleted = 0;
    row.createDate = PureHelper::updateDate();
    row.updateDate = row.createDate;
    row.useridCreate = user.id;
    row.path = co_await SettingsService::propertyFile();
    co_return row;
}

void SettingsNotifier2::_adoptServerId(int id)
{
    if (!state().hasValue())
        return;
    SettingsState2 next = state().value();
    if (!next.serverSetting || (next.serverSetting->id && *next.serverSetting->id > 0))
        return;
    next.serverSetting->id = id;
    setState(AsyncValue<SettingsState2>::data(std::move(next)));
}

void SettingsNotifier2::_keepServerRow(const ServerSetting& row)
{
    SettingsState2 next = state().value();
    next.serverSetting = row;
    setState(AsyncValue<SettingsState2>::data(std::move(next)));
}
