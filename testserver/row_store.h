#pragma once

#include "condition_parser.h"
#include "json_reading.h"
#include "secret_keys.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace testserver {

// `row` without its secretKeys.
Json withoutSecrets(Json row);

// The server's rows in SQLite: one table per known "schema.table", each row kept whole as the
// JSON text the client sent (every key, in its order) beside its id and its tenant. Rows of a
// tenant are visible to that tenant; rows of tenant 0 are shared and visible to all.
// Refusals are RequestErrors; one lock serialises every call, and every write is a transaction.
class RowStore
{
public:
    // Opens or creates the database at `path`; ":memory:" gives a fresh one.
    explicit RowStore(const std::string& path);
    ~RowStore();
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    // The rows of `table` that match `condition`, in its order (then by id), at most `limit`,
    // after the first `offset` of them. With a tenant, only that tenant's rows and the shared
    // ones; without, every row (for the server's own look-ups).
    std::vector<Json> list(const std::string& table, std::optional<std::int64_t> tenant,
        const SqlCondition& condition, std::optional<std::int64_t> limit, std::int64_t offset = 0);

    // How many rows list() would answer without a limit.
    std::int64_t count(const std::string& table, std::optional<std::int64_t> tenant,
        const SqlCondition& condition);

    // Saves one row for `tenant` and answers it as stored. A row without an id (or id 0 or null)
    // is inserted under an id that the store gives; a row with the id of one of the tenant's own
    // rows updates it, as a server with columns does: the keys it sends replace the stored
    // ones, and every stored key it leaves out (the secrets, columns the client does not know)
    // is kept. An absent "id_client" becomes `tenant`. Refused with 403 when the row names
    // another tenant or would replace a shared row (tenant 0), and with 404 for any other id,
    // whether or not another tenant has a row under it: the answer tells nothing of other
    // tenants' rows. The store writes the row's dates itself: "create_date" when it inserts the
    // row, "update_date" at every save (local time, "yyyy-MM-dd HH:mm:ss"); those the row sends
    // are not kept, and an update keeps the stored "create_date".
    // A row inserted without "is_deleted" (or with null) is in use: it gets 0.
    Json save(const std::string& table, std::int64_t tenant, Json row);
    // Saves every row, or none when one is refused.
    std::vector<Json> saveAll(
        const std::string& table, std::int64_t tenant, std::vector<Json> rows);

    // The rows of `table` under `ids` that `tenant` can see (its own and the shared ones), in the
    // order of `ids`; an id without such a row is left out.
    std::vector<Json> rowsById(
        const std::string& table, std::int64_t tenant, const std::vector<std::int64_t>& ids);

    // Deletes a row of `tenant`: 404 when the tenant cannot see it, 403 for a shared row.
    void remove(const std::string& table, std::int64_t tenant, std::int64_t id);

    // Runs `work` as one transaction: the rows it saves and removes through this store are all
    // kept, or none when it throws. Other callers wait until it ends.
    void atomically(const std::function<void()>& work);

    // The tenants' client codes, by which /login finds a tenant. A code names one tenant and a
    // tenant has one code: setting a tenant's code replaces its former one, and a code taken by
    // another tenant is refused with std::invalid_argument.
    void setTenantCode(std::int64_t tenant, const std::string& code);
    std::optional<std::int64_t> tenantOfCode(const std::string& code);
    std::optional<std::string> codeOfTenant(std::int64_t tenant);

    // The clock by which the store dates the rows it saves; the system's until one is set (a
    // test sets the moment that the program under test takes as now).
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    void setClock(Clock clock);

    // The writes kept under their Idempotency-Key (see WriteReplies), in a table of the server's
    // own that no request names. Call them inside atomically(), with the write they keep.
    struct KeyedWrite
    {
        // What was asked: the request's fingerprint.
        std::string fingerprint;
        // What was answered, as WriteReplies writes it.
        std::string reply;
        // Seconds since the epoch.
        std::int64_t writtenAt = 0;
    };
    std::optional<KeyedWrite> keyedWrite(std::int64_t tenant, const std::string& key);
    // Keeps `write` under `key` in `tenant`, in place of any write kept under it.
    void keepKeyedWrite(std::int64_t tenant, const std::string& key, const KeyedWrite& write);
    // Removes the kept writes written before `writtenAt`.
    void removeKeyedWritesBefore(std::int64_t writtenAt);

    // True while no table holds a row.
    bool isEmpty();

    // Stores a row as it is, for any tenant (seeding): under its own id when it has one, replacing
    // the row stored under it, else under a new id. Answers it with its id.
    Json insert(const std::string& table, Json row);

private:
    Json _save(const std::string& table, std::int64_t tenant, Json row);
    void _execute(const std::string& sql);

    sqlite3* m_db = nullptr;
    Clock m_clock = [] { return std::chrono::system_clock::now(); };
    // Recursive: the calls made by atomically()'s work nest in its transaction.
    std::recursive_mutex m_mutex;
};

} // namespace testserver
