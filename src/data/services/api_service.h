#pragma once

#include "data/models/json.h"
#include "data/models/software_version.h"
#include "data/services/http_client.h"
#include "data/services/refresh_response.h"
#include "data/services/saved_row.h"
#include "data/services/write_key.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class KeyValueStore;
class MotherObject;
class Response;
class RequestContext;

// The one road by which screens list, read and save rows of any server table. Lists and single
// rows are read from the reply envelope; single rows go through the response cache "api_cache";
// saves go under the table of PureHelper::classNameTable or the table the caller names.
// Failures raised with a message are AppExceptions ("Exception: " + message).
class ApiService : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds cacheLifetime { 7200 };

    // `context` gives the address, the token, the tenant and the user of every request and of
    // the cache keys; it outlives the service. The requests go through `network`.
    ApiService(RequestContext* context, NetworkAccess network, QObject* parent = nullptr);
    ~ApiService() override;

    // Opens the response cache in `folder` for the rest of the run (held by the Environment).
    // Opening it again in the same folder keeps the open store.
    static QCoro::Task<> initCache(QString folder);
    // Names `folder` as the place of the response cache, opened there when first needed (the
    // login window never needs it).
    static void openCacheWhenNeeded(const QString& folder);
    // The open response cache, opened first when it waits to be; null before either call, or when
    // it could not be opened (that is logged).
    static KeyValueStore* cacheStore();
    // The key of a cached row: "obj_" + table + ":" + the hash of the server address, the tenant,
    // the user and the condition, so that one server's, tenant's or user's rows are never
    // answered to another.
    static QString cacheKey(const QString& table, const QString& condition, const QString& baseUrl,
        int tenant, int userId);
    // The number in a cache key: a hash of a text, the same in every run.
    static quint64 conditionHash(const QString& condition);

    // The headers of the data requests (RequestHeaders::json of the context).
    HttpClient::Headers _headers() const;

    // The most rows that the server answers to one read (a page), and the most that a list read
    // without a limit keeps.
    static constexpr int listRowCap = 1000;
    static constexpr int listRowCeiling = 50 * listRowCap;
    // The warning shown when a list read without a limit stopped at listRowCeiling rows.
    static QString cappedListNotice();

    // The rows of `table` under `condition`: POST /objects. A reply whose "data" is not a list
    // gives no rows; rows past `limit` are logged and left out unread; an element that is not an
    // object or that `fromJson` rejects is left out, as is one for which `fromJson` gives none;
    // the rows refused, and the children refused inside the rows kept, are logged and told once
    // (UnreadableRowsNotice). Every other failure is thrown.
    // Without `limit`, every row is read: one read asks a page of listRowCap rows, and a list
    // that fills it is read on, page by page ("offset": the rows already read), until a page
    // comes short; a list that reaches listRowCeiling is kept there, logged and told on screen
    // (cappedListNotice), and a server that answers the same page again is not followed. With or
    // without `limit`, a page that the server cut for its bytes is followed from the offset it
    // names, as long as the pages read stay within the bytes of one reply; a list read short of
    // its rows shows what it read and is told once (PagedRead).
    template<typename T, typename Reader>
    QCoro::Task<QList<T>> getListObject(
        QString table, QString condition, Reader fromJson, std::optional<int> limit = {});

    // One row through the cache: a cached row younger than cacheLifetime is answered without a
    // request; otherwise POST /object, caching the row it answers without its "password" and
    // "remember_token". None when the reply is not
    // successful or has no row. Failures are thrown.
    template<typename T, typename Reader>
    QCoro::Task<std::optional<T>> getObjectFromCondition(
        QString table, QString condition, Reader fromJson);

    // Saves one row given as JSON keys: POST /object/save, carrying `key` as its
    // Idempotency-Key (write_key.h: the caller's action key, so that a retry stores nothing
    // twice). A success drops the cached rows of the table. Every failure is logged and answered
    // as a failed Response, except a refused token (a 401, or the reply to the token of a
    // session that ended meanwhile: EndedSessionReply), which is thrown; so is a map
    // that cannot be written as JSON. A save sent without a reply is answered
    // Response::unconfirmedWrite, after rowUnconfirmed.
    QCoro::Task<Response> saveMap(Json object, int idClient, QString table, WriteKey key);
    // Saves a record under the table of its class; a class outside PureHelper::classNameTable
    // throws "Table non trouvée pour " + the class name before anything is sent. The record is read
    // at once, so a temporary may be passed. `key` as for saveMap.
    QCoro::Task<Response> saveObject(const MotherObject& record, WriteKey key);

    // The latest published version of the client: GET /version, without a token. None when the
    // reply is not a success with a version; never throws (api_service_activity.cpp).
    QCoro::Task<std::optional<SoftwareVersion>> fetchLatestVersion();
    // Writes one row of the activity log ("public.log") for the signed-in user and tenant through
    // saveObject, and waits for it: only a failure whose text holds "401" is thrown. The row is
    // filed under `recordId`; `value`, when not empty, names what inside that record was acted on.
    QCoro::Task<> logActivity(QString action, QString description, int recordId, QString label,
        QString resource, QString recordName, QString value = QString());

    // The token kept for a later renewal. It is held in memory only, never written to disk.
    QCoro::Task<> persistTokens(QString token);
    QCoro::Task<std::optional<QString>> getStoredAuthToken();
    // Forgets the kept token (at log-off).
    void clearStoredToken();

    // Asks for a new access token: POST /auth/refresh with the context's token. Never
    // throws: every failure is logged and answered as not successful.
    QCoro::Task<RefreshResponse> callRefreshApi();

    // The transfer time-out of the data requests (60 seconds unless changed).
    void setTransferTimeout(std::chrono::milliseconds timeout);
    // The longest a request may take in all (HttpClient::defaultOverallDeadline unless set).
    void setOverallDeadline(std::chrono::milliseconds deadline)
    {
        m_http.setOverallDeadline(deadline);
    }

signals:
    // A save that the server confirmed (saveMap and everything that goes through it), after the
    // cache of its table is dropped.
    void rowSaved(const SavedRow& row);
    // A save sent without a reply (its row as sent): the server may have stored it. The views
    // of the row read it again.
    void rowUnconfirmed(const SavedRow& row);

private:
    using RowReader = std::function<void(const Json&)>;

    // Reads each row of the list with `readRow`; a row that is not an object, or that `readRow`
    // rejects by throwing, is left out, and so is a child row that a kept row's reader refused;
    // the rows left out are told once (UnreadableRowsNotice). A reply whose "data" is no list
    // reads nothing.
    QCoro::Task<> _readList(
        QString table, QString condition, std::optional<int> limit, RowReader readRow);
    // The "data" of the list under `condition`: `limit` rows, or without a limit, every row up
    // to listRowCeiling; never more rows than asked. A page cut for its bytes is followed from
    // where it says it goes on (PagedRead), within the bytes of one reply; a list read short of
    // its rows is told (PagedRead::tellIfIncomplete).
    QCoro::Task<Json> _fetchWholeList(QString table, QString condition, std::optional<int> limit);
    // `page` without the rows past `asked` (logged).
    static Json _keptRows(const QString& table, Json page, int asked);
    // Reads the one row, when there is one, with `readRow`; the child rows it left out are told
    // once (UnreadableRowsNotice). Failures are thrown.
    QCoro::Task<> _readObject(QString table, QString condition, RowReader readRow);
    // One page of a list: its rows ("data"), how the list goes on, and the page's size.
    struct ListPage;
    // One read of at most `limit` rows after the first `offset`.
    QCoro::Task<ListPage> _fetchList(QString table, QString condition, int limit, qint64 offset);
    QCoro::Task<std::optional<Json>> _fetchObject(QString table, QString condition);
    QCoro::Task<Response> _saveRecord(QString className, Json object, int idClient, WriteKey key);
    Response _processResponse(const HttpReply& reply, const QString& what) const;
    // The key of a cached row under the context's address, tenant and user.
    QString _cacheKey(const QString& table, const QString& condition) const;

    RequestContext* m_context;
    HttpClient m_http;
    std::optional<QString> m_storedAuthToken;
};

// The readers run in ApiService's .cpp file, so this header needs only the declaration of Json.
template<typename T, typename Reader>
QCoro::Task<QList<T>> ApiService::getListObject(
    QString table, QString condition, Reader fromJson, std::optional<int> limit)
{
    QList<T> records;
    const RowReader readRow = [&records, &fromJson](const Json& row) {
        std::optional<T> record = fromJson(row);
        if (record)
            records.append(std::move(*record));
    };
    co_await _readList(std::move(table), std::move(condition), limit, readRow);
    co_return records;
}

template<typename T, typename Reader>
QCoro::Task<std::optional<T>> ApiService::getObjectFromCondition(
    QString table, QString condition, Reader fromJson)
{
    std::optional<T> record;
    const RowReader readRow = [&record, &fromJson](const Json& row) { record = fromJson(row); };
    co_await _readObject(std::move(table), std::move(condition), readRow);
    co_return record;
}
