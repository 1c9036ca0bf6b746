#pragma once

#include "condition_parser.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace testserver {

using Json = nlohmann::ordered_json;

// The server's rows in SQLite: one table per known "schema.table", each row kept whole as the
// JSON text the client sent (every key, in its order) beside its id and its tenant. Rows of a
// tenant are visible to that tenant; rows of tenant 0 are shared and visible to all.
// Refusals are RequestErrors; one lock serialises every call.
class RowStore
{
public:
    // Opens or creates the database at `path`; ":memory:" gives a fresh one.
    explicit RowStore(const std::string& path);
    ~RowStore();
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    // The rows of `table` that match `condition`, in its order (then by id), at most `limit`.
    // With a tenant, only that tenant's rows and the shared ones; without, every row (for the
    // server's own look-ups).
    std::vector<Json> list(const std::string& table, std::optional<std::int64_t> tenant,
        const SqlCondition& condition, std::optional<std::int64_t> limit);

    // Saves one row for `tenant` and answers it as stored. A row without an id (or id 0) is
    // inserted and given one; a row whose id is free is inserted under it; otherwise the stored
    // row is replaced. An absent "id_client" becomes `tenant`. Refused (403) when the row
    // names another tenant or replaces a row that is not the tenant's own.
    Json save(const std::string& table, std::int64_t tenant, Json row);
    // Saves every row, or none when one is refused.
    std::vector<Json> saveAll(
        const std::string& table, std::int64_t tenant, std::vector<Json> rows);

    // Deletes a row of `tenant`: 404 when the tenant cannot see it, 403 for a shared row.
    void remove(const std::string& table, std::int64_t tenant, std::int64_t id);

    // Stores a row as it is, for any tenant (seeding). Answers it with its id.
    Json insert(const std::string& table, Json row);

private:
    Json _save(const std::string& table, std::int64_t tenant, Json row);
    void _execute(const std::string& sql);

    sqlite3* m_db = nullptr;
    std::mutex m_mutex;
};

} // namespace testserver
