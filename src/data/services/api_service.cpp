/*
 * Reads and saves rows of any server table as JSON. List reads ask pages in a loop and hand each
 * row to a callback; a single-row read looks first in a local cache and fills it after a request.
 * A save posts the row, drops the cached rows of its table, then emits a signal, and reports most
 * failures in its Response instead of throwing. The cache store belongs to the current
 * Environment, so instances share it, and its keys separate addresses, tenants and users.
 */
#include "data/services/api_service.h"
#include "data/services/ended_session_reply.h"

#include "data/models/json_readers.h"
#include "data/models/json_text.h"
#include "data/models/mother_object.h"
#include "data/models/pure_helper.h"
#include "data/models/read_errors.h"
#include "data/models/response.h"
#include "data/models/user.h"
#include "data/platform/environment.h"
#include "data/platform/toast_host.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/http_status_error.h"
#include "data/services/key_value_store.h"
#include "data/services/network_error.h"
#include "data/services/paged_read.h"
#include "data/services/request_context.h"
#include "data/services/request_failure.h"
#include "data/services/unconfirmed_write.h"
#include "data/services/unreadable_rows_notice.h"

#include <QDateTime>

#include <algorithm>
#include <memory>

namespace {
// For callers that cannot go on without the store, as _fetchObject; a save calls cacheStore itself
// and simply skips the cache when there is none.
KeyValueStore& requireCache()
{
    KeyValueStore* store = ApiService::cacheStore();
    if (!store)
        throw AppException(QStringLiteral("Le cache n'est pas ouvert"));
    return *store;
}

// The closing colon keeps tables apart when saveMap removes by prefix: "obj_rdv:" does not match a
// key that starts with "obj_rdv_type:".
QString cacheKeyPrefix(const QString& table)
{
    return QStringLiteral("obj_") + table + QLatin1Char(':');
}

// The local time without zone, with six digits of fraction (the last three always 0).
QString cacheTimestamp(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QStringLiteral("000");
}

// The row of a cache entry still young enough to use; none for an old or unreadable entry.
std::optional<Json> freshRow(const std::optional<Json>& entry)
{
    // An entry of the wrong shape counts as absent, so the row is asked again and the new entry
    // replaces it.
    if (!entry || !entry->is_object())
        return std::nullopt;
    const Json* stamp = JsonRead::find(*entry, "_timestamp");
    const Json* data = JsonRead::find(*entry, "data");
    if (!stamp || !stamp->is_string() || !data || !data->is_object())
        return std::nullopt;
    const std::optional<QDateTime> written
        = PureHelper::parseIso8601(toQString(stamp->get<std::string>()));
    if (!written)
        return std::nullopt;
    // Both times are local. An entry whose age equals cacheLifetime is already too old.
    const qint64 age = written->msecsTo(QDateTime::currentDateTime());
    if (age >= std::chrono::milliseconds(ApiService::cacheLifetime).count())
        return std::nullopt;
    return *data;
}

std::string bodyText(const HttpReply& reply)
{
    return reply.body.toStdString();
}

// A row as the cache may keep it: without the secrets the server may have sent with it.
Json withoutSecrets(Json row)
{
    // Erasing a key that is absent does nothing, but erasing by key throws on a value that is not
    // an object; _fetchObject checks that first. The row is a copy, so the caller of that first
    // read still gets both fields, while a later read from the cache does not.
    for (const char* key : { "password", "remember_token" })
        row.erase(key);
    return row;
}

QByteArray jsonBody(const Json& body)
{
    return QByteArray::fromStdString(body.dump());
}
} // namespace

ApiService::ApiService(RequestContext* context, NetworkAccess network, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_http(std::move(network))
{ }

ApiService::~ApiService() = default;

QCoro::Task<> ApiService::initCache(QString folder)
{
    Environment& environment = Environment::current();
    // The store already open on this folder is kept, so calling again with the same folder changes
    // nothing.
    if (KeyValueStore* store = environment.responseCache(); store && store->folder() == folder)
        co_return;
    // The former store is closed before the new one opens; if opening throws, the exception
    // reaches the caller and no new store has been set.
    environment.closeResponseCache();
    environment.setResponseCache(KeyValueStore::open(folder, QStringLiteral("api_cache")));
}

// Only notes the folder: the opening waits for the first call of cacheStore.
void ApiService::openCacheWhenNeeded(const QString& folder)
{
    Environment::current().setResponseCacheFolder(folder);
}

KeyValueStore* ApiService::cacheStore()
{
    Environment& environment = Environment::current();
    if (!environment.responseCache() && !environment.responseCacheFolder().isEmpty()) {
        // Copied before the setting is cleared on the next statement, as the opening below still
        // needs it.
        const QString folder = environment.responseCacheFolder();
        // Tried once: a cache that cannot be opened is not tried again at every row.
        environment.setResponseCacheFolder(QString());
        // A failure is logged and not thrown; the function then returns null, and goes on doing so
        // until a folder is set again or initCache opens a store.
        try {
            environment.setResponseCache(KeyValueStore::open(folder, QStringLiteral("api_cache")));
        } catch (const std::exception& error) {
            AppLogger::error(
                QStringLiteral("Cache indisponible : ") + QString::fromUtf8(error.what()));
        }
    }
    return environment.responseCache();
}

// The table stays readable in front of the hash, because saveMap finds a table's entries by that
// prefix. Without the line breaks, tenant 1 with user 23 and tenant 12 with user 3 would both read
// "123".
QString ApiService::cacheKey(
    const QString& table, const QString& condition, const QString& baseUrl, int tenant, int userId)
{
    // Each part on a line of its own: no two different scopes give the same hashed text.
    const QString scoped = baseUrl + QLatin1Char('\n') + QString::number(tenant) + QLatin1Char('\n')
        + QString::number(userId) + QLatin1Char('\n') + condition;
    return cacheKeyPrefix(table) + QString::number(conditionHash(scoped));
}

quint64 ApiService::conditionHash(const QString& condition)
{
    // 64-bit FNV-1a over the UTF-8 bytes.
    quint64 hash = 14695981039346656037ULL;
    for (const char byte : condition.toUtf8()) {
        // The cast matters where char is signed: a byte above 127, as in any accented letter,
        // would otherwise be extended with ones and change the upper bits of the hash too.
        hash ^= static_cast<unsigned char>(byte);
        // Unsigned multiplication wraps modulo 2 to the power 64, which the algorithm counts on.
        hash *= 1099511628211ULL;
    }
    return hash;
}

QString ApiService::_cacheKey(const QString& table, const QString& condition) const
{
    return cacheKey(
        table, condition, m_context->baseUrl(), m_context->tenant(), m_context->userId());
}

HttpClient::Headers ApiService::_headers() const
{
    return RequestHeaders::json(m_context);
}

QString ApiService::cappedListNotice()
{
    return QStringLiteral("Liste limitée à %1 lignes.").arg(listRowCeiling);
}

Json ApiService::_keptRows(const QString& table, Json page, int asked)
{
    // A list keeps at most the rows it asked for: a server that sends more is not followed.
    if (!page.is_array())
        return page;
    // A negative count is raised to 0 first, since converting it to size_t would give a huge
    // number and keep every row.
    const std::size_t kept = static_cast<std::size_t>(std::max(asked, 0));
    // Rows are cut from the end: with 50 asked and 53 received, the first 50 stay in their order
    // and the warning counts 3.
    if (page.size() > kept) {
        AppLogger::warning(
            QStringLiteral("GetList %1 : %2 ligne(s) au-delà de la limite de %3 ignorée(s)")
                .arg(table, QString::number(page.size() - kept), QString::number(asked)));
        page.erase(page.begin() + static_cast<std::ptrdiff_t>(kept), page.end());
    }
    return page;
}

// One reply of a list read. `rows` is a JSON null when the reply had no data, and `bytes` is the
// size of the raw body, which PagedRead counts.
struct ApiService::ListPage
{
    Json rows;
    ReplyContinuation continuation;
    qint64 bytes = 0;
};

QCoro::Task<Json> ApiService::_fetchWholeList(
    QString table, QString condition, std::optional<int> limit)
{
    // One read asks a whole page at once: most lists fit it. A longer list is read page by page,
    // each after the rows already read, in the order of its condition: from where a page cut for
    // its bytes says it goes on, or after a full page.
    PagedRead read;
    Json rows = Json::array();
    qint64 offset = 0;
    for (;;) {
        // With a limit, only what is still missing is asked: a limit of 120 with 100 rows read
        // asks 20. Without one, each request asks a full page of listRowCap.
        const int wanted = limit ? *limit - static_cast<int>(rows.size()) : listRowCap;
        ListPage page = co_await _fetchList(table, condition, wanted, offset);
        // Noted before next() and hasRoom() are asked below, since both answer from the pages
        // added so far.
        read.add(page.bytes, page.continuation);
        Json kept = _keptRows(table, std::move(page.rows), wanted);
        // Data that is not an array ends the read: on the first page it is returned as it is,
        // which _readList takes as no rows; on a later page the rows already read are returned.
        if (!kept.is_array())
            co_return rows.empty() ? kept : rows;
        // As many rows as were asked, so the list may go on even when the reply does not say so.
        const bool full = kept.size() >= static_cast<std::size_t>(wanted);
        // A server that does not page answers the previous page again: it is not kept twice.
        if (!limit && !page.continuation.nextOffset && rows.size() >= std::size_t(listRowCap)
            && !kept.empty()
            && kept.front() == rows.at(rows.size() - static_cast<std::size_t>(listRowCap))) {
            // The row compared is the one listRowCap places before the end, which is where the
            // previous full page began. If the new page starts with an equal row, the offset was
            // not followed and the loop would otherwise add the same page again.
            AppLogger::warning(
                QStringLiteral("GetList %1 : le serveur ne lit pas la suite de la liste")
                    .arg(table));
            break;
        }
        for (Json& row : kept)
            rows.push_back(std::move(row));
        if (limit && rows.size() >= static_cast<std::size_t>(*limit))
            break;
        // An offset named by the server comes first. Failing that, only a full page of a read
        // without limit leads to another request, so a limited read stops at a short page that
        // names no offset.
        std::optional<qint64> next = read.next();
        if (!next && !limit && full && !page.continuation.nextOffset) {
            if (!read.hasRoom()) {
                // The full page suggests more rows but the byte allowance is used up, so the list
                // is marked as cut short before it is returned.
                read.markIncomplete();
                break;
            }
            // The next page starts after the rows held: with 200 rows read, the offset is 200.
            next = static_cast<qint64>(rows.size());
        }
        if (!next)
            break;
        // Tested only once a further page would be asked. The rows already read are all returned,
        // and the direct return skips the notice after the loop, so the user is not told twice.
        if (!limit && rows.size() >= static_cast<std::size_t>(listRowCeiling)) {
            AppLogger::warning(QStringLiteral("GetList %1 : liste limitée à %2 lignes")
                                   .arg(table, QString::number(listRowCeiling)));
            // There may be no toast host; the limit is then only logged.
            if (ToastHost* host = scaffoldMessengerKey().currentState())
                host->showToast(ToasterColor::orange, cappedListNotice(), std::chrono::seconds(6));
            co_return rows;
        }
        offset = *next;
    }
    read.tellIfIncomplete(QStringLiteral("GetList ") + table, static_cast<qsizetype>(rows.size()));
    co_return rows;
}

QCoro::Task<> ApiService::_readList(
    QString table, QString condition, std::optional<int> limit, RowReader readRow)
{
    // The table name is passed as a copy, because it is used again to name the rows below.
    const Json data = co_await _fetchWholeList(table, std::move(condition), limit);
    if (!data.is_array())
        co_return;
    // The callback keeps what it reads, so the bool is only a placeholder for the value that
    // readRows wants from each row. Capturing readRow by reference holds because the rows are read
    // before this call returns.
    const RowsRead<bool> read = JsonRead::readRows<bool>(
        data, table,
        [&readRow](const Json& row) {
            readRow(row);
            return true;
        },
        data.size());
    UnreadableRowsNotice::tell(read.dropped);
}

QCoro::Task<> ApiService::_readObject(QString table, QString condition, RowReader readRow)
{
    const std::optional<Json> row = co_await _fetchObject(std::move(table), std::move(condition));
    // No row means that readRow is not called, so the caller's result keeps its initial value.
    if (!row)
        co_return;
    // Must exist before readRow runs, to gather what is left out during the reading. If readRow
    // throws, the exception goes to the awaiting caller and no notice is given.
    ReadReport report;
    readRow(*row);
    UnreadableRowsNotice::tell(report.dropped());
}

QCoro::Task<ApiService::ListPage> ApiService::_fetchList(
    QString table, QString condition, int limit, qint64 offset)
{
    Json body = Json::object();
    body["table"] = toStdString(table);
    body["condition"] = toStdString(condition);
    body["limit"] = limit;
    // The first page leaves the offset out, so its request is the same as one that does not page.
    if (offset > 0)
        body["offset"] = offset;
    const HttpReply reply = co_await m_http.post(
        m_context->baseUrl() + QStringLiteral("/objects"), _headers(), jsonBody(body));
    // A reply without data gives a JSON null for the rows, which _fetchWholeList handles as not an
    // array.
    Response response = _processResponse(reply, QStringLiteral("GetList ") + table);
    co_return ListPage { std::move(response.data).value_or(Json()), response.continuation,
        static_cast<qint64>(reply.body.size()) };
}

QCoro::Task<std::optional<Json>> ApiService::_fetchObject(QString table, QString condition)
{
    // Computed once, before the request: if the session changes while the reply is awaited, the
    // row is still stored under the address, tenant and user that asked for it.
    const QString key = _cacheKey(table, condition);
    if (const std::optional<Json> cached = freshRow(requireCache().get(key))) {
        AppLogger::info(QStringLiteral("⚡ [Offline Cache] ") + key);
        co_return cached;
    }
    Json body = Json::object();
    body["table"] = toStdString(table);
    body["condition"] = toStdString(condition);
    const HttpReply reply = co_await m_http.post(
        m_context->baseUrl() + QStringLiteral("/object"), _headers(), jsonBody(body));
    const Response response
        = _processResponse(reply, QStringLiteral("getObjectFromCondition ") + table);
    // An absent row is not cached, so the next read asks the server again.
    if (!response.success || !response.data || response.data->is_null())
        co_return std::nullopt;
    if (!response.data->is_object())
        throw JsonTypeError("\"data\" is not a JSON object");
    // The two field names and the stamp's format must stay those that freshRow reads, or each
    // entry would count as unreadable.
    Json entry = Json::object();
    entry["_timestamp"] = toStdString(cacheTimestamp(QDateTime::currentDateTime()));
    entry["data"] = withoutSecrets(*response.data);
    // The store is looked up again instead of being held as a reference across the request, during
    // which it may have been replaced.
    requireCache().put(key, entry);
    co_return response.data;
}

QCoro::Task<Response> ApiService::saveMap(
    Json object, int idClient, QString table, WriteKey writeKey)
{
    Json body = Json::object();
    body["table"] = toStdString(table);
    body["object"] = std::move(object);
    body["id_client"] = idClient;
    // The text to send is made here, while `body` is kept: its "object" is read again after the
    // reply to describe the row in the signals.
    const QByteArray payload = jsonBody(body);
    AppLogger::info(QStringLiteral("Object to save ") + table);

    Response response;
    try {
        const HttpReply reply
            = co_await m_http.post(m_context->baseUrl() + QStringLiteral("/object/save"),
                RequestHeaders::write(m_context, writeKey), payload);
        response = _processResponse(reply, QStringLiteral("Save ") + table);
    } catch (const std::exception& error) {
        const QString text = exceptionText(error);
        AppLogger::error(text);
        // One handler takes every failure, so the kind is found by cast; a null pointer means that
        // the error was not an HTTP status.
        const auto* status = dynamic_cast<const HttpStatusError*>(&error);
        // The token refused, or the reply of a session that ended meanwhile: thrown as they are,
        // for the caller to tell the session's end from a failure of the save.
        const bool tokenRefused = (status && status->status() == 401)
            || dynamic_cast<const EndedSessionReply*>(&error)
            || text.contains(QStringLiteral("401"));
        if (tokenRefused)
            throw;
        const auto* network = dynamic_cast<const NetworkError*>(&error);
        // The server may have stored the row, so the views are told to read it again and the
        // caller gets an unconfirmed Response. The UnconfirmedWrite is built only for its text and
        // is not thrown.
        if (network && network->mayHaveArrived()) {
            emit rowUnconfirmed(SavedRow::of(table, body["object"]));
            co_return Response::unconfirmedWrite(UnconfirmedWrite(network->text()).text());
        }
        if (status && RequestFailure::isGatewayStatus(status->status())) {
            // A gateway that could not reach the server in time says nothing of the write.
            emit rowUnconfirmed(SavedRow::of(table, body["object"]));
            co_return Response::unconfirmedWrite(UnconfirmedWrite(text).text());
        }
        // Status 0 stands for a failure without an HTTP status, such as a request that never left
        // or a reply that could not be read.
        co_return Response::failure(
            status ? status->status() : 0, status ? status->reason() : QString(), text);
    }
    if (response.success) {
        // Done before answering, so that a read that follows never sees a dropped row. The row is
        // saved all the same when the cache fails: that is logged, and the save answers success.
        try {
            if (KeyValueStore* cache = cacheStore()) {
                // All the rows of the table go, not just the saved one: a key holds only a hash of
                // its condition, so nothing tells which entries contain that row.
                for (const QString& key : cache->keys()) {
                    if (key.startsWith(cacheKeyPrefix(table)))
                        cache->remove(key);
                }
            }
        } catch (const std::exception& error) {
            AppLogger::error(QStringLiteral("Cache non vidé pour ") + table + QStringLiteral(" : ")
                + exceptionText(error));
        }
        AppLogger::info(QStringLiteral("✅ Sauvegarde Map réussie pour ") + table);
        // The row as the server answered it is preferred; without one, the signal describes the
        // row as sent.
        const bool answeredRow = response.data && response.data->is_object();
        emit rowSaved(SavedRow::of(table, answeredRow ? *response.data : body["object"]));
    }
    co_return response;
}

// A plain function, so the record is read before any suspension and need not outlive the call.
QCoro::Task<Response> ApiService::saveObject(const MotherObject& record, WriteKey key)
{
    return _saveRecord(record.className(), record.toJson(), record.idClient, std::move(key));
}

QCoro::Task<Response> ApiService::_saveRecord(
    QString className, Json object, int idClient, WriteKey key)
{
    // The first pair with the class name gives the table, and the save is awaited and returned
    // from inside the loop, so the object and the key are moved only once.
    for (const auto& [name, table] : PureHelper::classNameTable()) {
        if (name == className)
            co_return co_await saveMap(std::move(object), idClient, table, std::move(key));
    }
    // Reached before any request; the exception appears when the returned task is awaited.
    throw AppException(QStringLiteral("Table non trouvée pour ") + className);
}

// The token is kept in this object's memory only. The coroutine never suspends, so the token is in
// place as soon as the call returns.
QCoro::Task<> ApiService::persistTokens(QString token)
{
    m_storedAuthToken = std::move(token);
    co_return;
}

QCoro::Task<std::optional<QString>> ApiService::getStoredAuthToken()
{
    co_return m_storedAuthToken;
}

void ApiService::clearStoredToken()
{
    m_storedAuthToken.reset();
}

QCoro::Task<RefreshResponse> ApiService::callRefreshApi()
{
    // Failures derived from std::exception do not leave this method: they are logged and the
    // caller gets a default RefreshResponse, the same as for any status but 200.
    try {
        const HttpReply reply = co_await m_http.post(
            m_context->baseUrl() + QStringLiteral("/auth/refresh"), _headers(), std::nullopt);
        if (reply.status != 200)
            co_return RefreshResponse {};
        const Json body = JsonText::parse(bodyText(reply));
        // True says that a 200 reply was parsed; the token is read as optional, so the caller has
        // to check it as well.
        co_return RefreshResponse { true, JsonRead::optionalText(body, "access_token") };
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Erreur réseau Refresh API: ") + exceptionText(error));
    }
    co_return RefreshResponse {};
}

void ApiService::setTransferTimeout(std::chrono::milliseconds timeout)
{
    m_http.setTransferTimeout(timeout);
}

Response ApiService::_processResponse(const HttpReply& reply, const QString& what) const
{
    if (reply.status == 200) {
        const Json body = JsonText::parse(bodyText(reply));
        // A 200 whose body is valid JSON but not an object, such as a list, is refused here
        // instead of being read as an envelope.
        if (!body.is_object())
            throw JsonTypeError("the reply is not a JSON object");
        return Response::fromJson(body);
    }
    // Comes before the general error so that an ended session can be told from a failed request;
    // saveMap passes it on instead of turning it into a Response.
    if (reply.status == 401)
        EndedSessionReply::throwRefusal(m_context, reply, QStringLiteral("Session expirée (401)"));
    // The server's reason is kept apart from the message, which for "Save rdv" and 500 reads
    // "Erreur serveur (Save rdv): 500"; saveMap puts both into its failure Response.
    const QString reason = HttpStatusError::reasonOf(reply.body);
    throw HttpStatusError(QStringLiteral("Erreur serveur (") + what + QStringLiteral("): ")
            + QString::number(reply.status),
        reply.status, reason);
}
