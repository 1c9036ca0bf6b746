/*
 * Keeps JSON rows through one SQLite connection: a table per known name, with the id and the
 * owning tenant as columns and the whole row as text. The calls that read or write rows take the
 * lock, then run their SQL through Statement; save(), saveAll() and atomically() also open a
 * Transaction, a savepoint undone when an exception passes. save() and saveAll() share _save(),
 * which chooses between inserting and merging into the stored row, whereas insert() stores a seed
 * row without those checks. Tenant 0's rows are readable by each tenant, but save() and remove()
 * refuse them to the others.
 */
#include "row_store.h"

#include "known_tables.h"
#include "local_clock.h"
#include "request_error.h"

#include <sqlite3.h>

#include <stdexcept>

namespace testserver {
namespace {

// Raised for a database failure: a fault of the server, answered as 500.
std::runtime_error databaseError(sqlite3* db, const std::string& what)
{
    return std::runtime_error(what + ": " + sqlite3_errmsg(db));
}

// A table name as an SQL identifier. Only known names get here, and none holds a quote.
std::string quoted(const std::string& table)
{
    // SQL cannot take an identifier as a bound parameter, so the name is pasted into the text;
    // this check limits what can be pasted to the known names.
    if (!isKnownTable(table))
        throw RequestError(400, "Table inconnue : " + table);
    return "\"" + table + "\"";
}

// One prepared statement, finalised when it goes out of scope.
class Statement
{
public:
    Statement(sqlite3* db, const std::string& sql)
        : m_db(db)
    {
        // When this throws, the destructor does not run, which leaks nothing: a failed prepare
        // leaves the statement null.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &m_statement, nullptr) != SQLITE_OK)
            throw databaseError(db, "prepare");
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Fills the next "?" of the SQL, so calls must follow the order of the placeholders. Returning
    // the statement allows chains such as Statement(...).bind(a).step(), where the temporary is
    // finalised at the end of the full expression.
    Statement& bind(const SqlValue& value)
    {
        // SQLite numbers parameters from 1, hence the increment before use.
        const int index = ++m_bound;
        int status = SQLITE_OK;
        if (std::holds_alternative<std::nullptr_t>(value))
            status = sqlite3_bind_null(m_statement, index);
        else if (const auto* number = std::get_if<std::int64_t>(&value))
            status = sqlite3_bind_int64(m_statement, index, *number);
        else if (const auto* real = std::get_if<double>(&value))
            status = sqlite3_bind_double(m_statement, index, *real);
        else {
            const std::string& text = std::get<std::string>(value);
            // SQLITE_TRANSIENT makes SQLite copy the bytes. In select.bind(code), the SqlValue
            // made from the string is gone before step() runs, so a mere pointer to it would
            // dangle.
            status = sqlite3_bind_text(
                m_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        if (status != SQLITE_OK)
            throw databaseError(m_db, "bind");
        return *this;
    }

    Statement& bindAll(const std::vector<SqlValue>& values)
    {
        for (const SqlValue& value : values)
            bind(value);
        return *this;
    }

    // True while there is a row to read.
    bool step()
    {
        // A write without result rows runs to its end in this one call and answers false, which is
        // why the writes below ignore the result.
        const int status = sqlite3_step(m_statement);
        if (status == SQLITE_ROW)
            return true;
        if (status == SQLITE_DONE)
            return false;
        throw databaseError(m_db, "step");
    }

    std::int64_t integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    std::string text(int column) const
    {
        // The text is fetched before its size, since fetching may convert the value to UTF-8 and
        // change its length. The size is passed on so that a zero byte does not cut the string; an
        // SQL NULL reads as an empty string.
        const auto* bytes = sqlite3_column_text(m_statement, column);
        return bytes ? std::string(reinterpret_cast<const char*>(bytes),
                   static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)))
                     : std::string();
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
    int m_bound = 0;
};

// Sets "id" in the row, first in key order when the row had none.
Json withId(Json row, std::int64_t id)
{
    // An "id" already there, even a null one, is overwritten in its place. Otherwise the object is
    // rebuilt: {"name":"a"} with id 7 becomes {"id":7,"name":"a"}.
    if (row.contains("id")) {
        row["id"] = id;
        return row;
    }
    Json out = Json::object();
    out["id"] = id;
    for (auto& [key, value] : row.items())
        out[key] = std::move(value);
    return out;
}

// Reads an integer key, taking a missing key and an explicit null alike as `absent`. Other values
// are refused rather than converted: both "12" and 12.0 give a 400.
std::int64_t integerKey(const Json& row, const char* key, std::int64_t absent)
{
    const auto found = row.find(key);
    if (found == row.end() || found->is_null())
        return absent;
    if (!found->is_number_integer())
        throw RequestError(400, std::string("\"") + key + "\" doit être un entier");
    return found->get<std::int64_t>();
}

Json readRow(const std::string& text)
{
    std::optional<Json> row = readJson(text);
    // Text that does not parse here came from the database, not from the request, so it is raised
    // as a server fault instead of a RequestError.
    if (!row)
        throw std::runtime_error("unreadable stored row");
    return std::move(*row);
}

// The stored row's keys that `row` leaves out (its secrets, and the columns the client does not
// know of), put back into it: a save updates the keys it sends, as a server with columns does.
// The creation date is the stored one (none when the stored row has none), whatever the row says.
void keepStoredKeys(sqlite3* db, const std::string& table, std::int64_t id, Json& row)
{
    Statement select(db, "SELECT data FROM " + quoted(table) + " WHERE id = ?");
    select.bind(id);
    const Json stored = select.step() ? readRow(select.text(0)) : Json();
    // Emptied first, so that the sent date is lost even when the stored row has none, while the
    // key keeps its place in the row.
    if (row.contains("create_date"))
        row["create_date"] = nullptr;
    if (!stored.is_object())
        return;
    // A key sent as null counts as present, so a client can clear a column. With
    // {"name":"A","phone":"1"} stored, sending {"name":"B"} gives name "B" and phone "1", while
    // sending {"phone":null} keeps name "A" and clears the phone.
    for (const auto& [key, value] : stored.items()) {
        if (!row.contains(key) || key == "create_date")
            row[key] = value;
    }
}

// Tells a missing row (nullopt) from a shared one (0); callers must test the two apart.
std::optional<std::int64_t> ownerOf(sqlite3* db, const std::string& table, std::int64_t id)
{
    Statement select(db, "SELECT id_client FROM " + quoted(table) + " WHERE id = ?");
    select.bind(id);
    if (!select.step())
        return std::nullopt;
    return select.integer(0);
}

// Inserts a row under `id`, replacing the row stored under it, or under a new id when none is
// given, and answers it as stored, with that id.
Json insertRow(sqlite3* db, const std::string& table, std::int64_t tenant, Json row,
    std::optional<std::int64_t> id)
{
    // The row's text has to contain its own id, which is unknown until SQLite gives it. So a
    // placeholder goes in first, then the finished text replaces it. Binding null as the id asks
    // SQLite for a new one.
    Statement(db,
        "INSERT OR REPLACE INTO " + quoted(table) + " (id, id_client, data) VALUES (?, ?, '{}')")
        .bind(id ? SqlValue(*id) : SqlValue(nullptr))
        .bind(tenant)
        .step();
    // This value belongs to the connection and changes with the next insert, so the caller must
    // hold the store's lock from the insert up to here.
    const std::int64_t given = sqlite3_last_insert_rowid(db);
    Json stored = withId(std::move(row), given);
    Statement(db, "UPDATE " + quoted(table) + " SET data = ? WHERE id = ?")
        .bind(stored.dump())
        .bind(given)
        .step();
    return stored;
}

// Rolls back unless committed, so a refused row leaves nothing half-saved. A savepoint, so that
// a transaction opened inside another one (RowStore::atomically) is part of it.
class Transaction
{
public:
    explicit Transaction(sqlite3* db)
        : m_db(db)
    {
        // Nested savepoints may share this name: RELEASE and ROLLBACK TO act on the innermost one
        // that bears it.
        Statement(db, "SAVEPOINT store_write").step();
    }
    ~Transaction()
    {
        if (!m_committed) {
            // ROLLBACK TO undoes the changes but leaves the savepoint open, so the RELEASE after
            // it is needed to close it. Plain sqlite3_exec is used because Statement can throw,
            // which a destructor must not do.
            sqlite3_exec(m_db, "ROLLBACK TO store_write", nullptr, nullptr, nullptr);
            sqlite3_exec(m_db, "RELEASE store_write", nullptr, nullptr, nullptr);
        }
    }
    void commit()
    {
        Statement(m_db, "RELEASE store_write").step();
        // Set after the release has succeeded; if that throws, the destructor still rolls back.
        m_committed = true;
    }

private:
    sqlite3* m_db;
    bool m_committed = false;
};

} // namespace

Json withoutSecrets(Json row)
{
    if (row.is_object()) {
        for (const char* key : secretKeys)
            row.erase(key);
    }
    return row;
}

RowStore::RowStore(const std::string& path)
{
    if (sqlite3_open_v2(path.c_str(), &m_db,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr)
        != SQLITE_OK) {
        // The message is copied before the handle that owns it is closed. SQLite can hand back a
        // handle even when opening fails, and the destructor does not run after a throwing
        // constructor, so it is closed here.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw std::runtime_error("cannot open " + path + ": " + message);
    }
    // LIKE compares as written; ILIKE is the case-insensitive one.
    _execute("PRAGMA case_sensitive_like = ON");
    // AUTOINCREMENT keeps SQLite from giving a removed row's id to a later row, so an old
    // reference cannot come to point at another row.
    for (const std::string& table : knownTables()) {
        _execute("CREATE TABLE IF NOT EXISTS " + quoted(table)
            + " (id INTEGER PRIMARY KEY AUTOINCREMENT, id_client INTEGER NOT NULL,"
              " data TEXT NOT NULL)");
    }
    // Not a table of the API: no request names it.
    _execute("CREATE TABLE IF NOT EXISTS tenant_code (code TEXT PRIMARY KEY,"
             " id_client INTEGER NOT NULL UNIQUE)");
    // Neither: its name has no schema, so no table check lets it through.
    _execute("CREATE TABLE IF NOT EXISTS idempotency_key (id_client INTEGER NOT NULL,"
             " key TEXT NOT NULL, fingerprint TEXT NOT NULL, reply TEXT NOT NULL,"
             " written_at INTEGER NOT NULL, PRIMARY KEY (id_client, key))");
    _execute("CREATE INDEX IF NOT EXISTS idempotency_key_written ON idempotency_key (written_at)");
}

RowStore::~RowStore()
{
    sqlite3_close(m_db);
}

std::vector<Json> RowStore::list(const std::string& table, std::optional<std::int64_t> tenant,
    const SqlCondition& condition, std::optional<std::int64_t> limit, std::int64_t offset)
{
    // "WHERE 1" is always true, so each optional filter can be added with a leading AND. For a
    // tenant and the condition "a = ?", the filter reads: 1 AND id_client IN (?, 0) AND (a = ?).
    std::string sql = "SELECT data FROM " + quoted(table) + " WHERE 1";
    if (tenant)
        sql += " AND id_client IN (?, 0)";
    // The parentheses matter: without them an OR inside the condition would escape the tenant
    // filter.
    if (!condition.where.empty())
        sql += " AND (" + condition.where + ")";
    sql += " ORDER BY ";
    if (!condition.orderBy.empty())
        sql += condition.orderBy + ", ";
    // Ending on the id gives rows with equal sort values a fixed order, so that pages cut by limit
    // and offset neither repeat nor skip rows while the data is unchanged.
    sql += "id LIMIT ? OFFSET ?";

    // The lock covers the query; the rows' texts are read after it, so that a long list holds
    // no other caller back while it is parsed.
    std::vector<std::string> texts;
    {
        std::lock_guard lock(m_mutex);
        Statement select(m_db, sql);
        if (tenant)
            select.bind(*tenant);
        // Parameters follow the text of the query: tenant, filter, order, limit, offset.
        select.bindAll(condition.whereParameters).bindAll(condition.orderParameters);
        // SQLite takes a negative LIMIT as no limit.
        select.bind(limit.value_or(-1)).bind(offset);
        while (select.step())
            texts.push_back(select.text(0));
    }
    std::vector<Json> rows;
    rows.reserve(texts.size());
    for (const std::string& text : texts)
        rows.push_back(readRow(text));
    return rows;
}

std::int64_t RowStore::count(
    const std::string& table, std::optional<std::int64_t> tenant, const SqlCondition& condition)
{
    std::string sql = "SELECT count(*) FROM " + quoted(table) + " WHERE 1";
    if (tenant)
        sql += " AND id_client IN (?, 0)";
    if (!condition.where.empty())
        sql += " AND (" + condition.where + ")";
    std::lock_guard lock(m_mutex);
    Statement select(m_db, sql);
    if (tenant)
        select.bind(*tenant);
    // The order's parameters are left out, as this query has no ORDER BY to use them.
    select.bindAll(condition.whereParameters);
    select.step();
    return select.integer(0);
}

Json RowStore::save(const std::string& table, std::int64_t tenant, Json row)
{
    std::lock_guard lock(m_mutex);
    // Declared after the lock, so it is destroyed before it: a rollback ends while other threads
    // are still kept out.
    Transaction transaction(m_db);
    Json saved = _save(table, tenant, std::move(row));
    transaction.commit();
    return saved;
}

std::vector<Json> RowStore::saveAll(
    const std::string& table, std::int64_t tenant, std::vector<Json> rows)
{
    std::lock_guard lock(m_mutex);
    // One savepoint spans the loop, so a refusal of the third row also undoes the first two.
    Transaction transaction(m_db);
    std::vector<Json> saved;
    for (Json& row : rows)
        saved.push_back(_save(table, tenant, std::move(row)));
    transaction.commit();
    return saved;
}

void RowStore::atomically(const std::function<void()>& work)
{
    std::lock_guard lock(m_mutex);
    Transaction transaction(m_db);
    // The lock is held throughout, so `work` must not wait for another thread that calls this
    // store: neither would go on. A nested save that throws undoes its own savepoint; if `work`
    // lets the exception out, everything is undone.
    work();
    transaction.commit();
}

std::vector<Json> RowStore::rowsById(
    const std::string& table, std::int64_t tenant, const std::vector<std::int64_t>& ids)
{
    const std::string sql
        = "SELECT data FROM " + quoted(table) + " WHERE id = ? AND id_client IN (?, 0)";
    std::vector<Json> rows;
    std::lock_guard lock(m_mutex);
    // One look-up per id keeps the order of `ids`; an id given twice yields its row twice.
    for (const std::int64_t id : ids) {
        Statement select(m_db, sql);
        select.bind(id).bind(tenant);
        if (select.step())
            rows.push_back(readRow(select.text(0)));
    }
    return rows;
}

void RowStore::remove(const std::string& table, std::int64_t tenant, std::int64_t id)
{
    std::lock_guard lock(m_mutex);
    const std::optional<std::int64_t> owner = ownerOf(m_db, table, id);
    // For tenant 3, a row of tenant 4 and a missing row both give 404, while a row of tenant 0
    // passes on to the 403 below. Tenant 0 may remove its own rows.
    if (!owner || (*owner != tenant && *owner != 0))
        throw RequestError(404, "Objet introuvable");
    if (*owner != tenant)
        throw RequestError(403, "Suppression refusée : ligne partagée");
    Statement(m_db, "DELETE FROM " + quoted(table) + " WHERE id = ?").bind(id).step();
}

void RowStore::setTenantCode(std::int64_t tenant, const std::string& code)
{
    std::lock_guard lock(m_mutex);
    Statement taken(m_db, "SELECT id_client FROM tenant_code WHERE code = ?");
    taken.bind(code);
    // Setting a tenant's present code again passes this test and simply rewrites it.
    if (taken.step() && taken.integer(0) != tenant)
        throw std::invalid_argument("client code already taken: " + code);
    Transaction transaction(m_db);
    // The former code goes first because id_client is UNIQUE: the insert would fail beside it. The
    // transaction brings it back if the insert fails.
    Statement(m_db, "DELETE FROM tenant_code WHERE id_client = ?").bind(tenant).step();
    Statement(m_db, "INSERT INTO tenant_code (code, id_client) VALUES (?, ?)")
        .bind(code)
        .bind(tenant)
        .step();
    transaction.commit();
}

std::optional<std::int64_t> RowStore::tenantOfCode(const std::string& code)
{
    std::lock_guard lock(m_mutex);
    Statement select(m_db, "SELECT id_client FROM tenant_code WHERE code = ?");
    select.bind(code);
    return select.step() ? std::optional(select.integer(0)) : std::nullopt;
}

std::optional<std::string> RowStore::codeOfTenant(std::int64_t tenant)
{
    std::lock_guard lock(m_mutex);
    Statement select(m_db, "SELECT code FROM tenant_code WHERE id_client = ?");
    select.bind(tenant);
    return select.step() ? std::optional(select.text(0)) : std::nullopt;
}

std::optional<RowStore::KeyedWrite> RowStore::keyedWrite(
    std::int64_t tenant, const std::string& key)
{
    std::lock_guard lock(m_mutex);
    Statement select(m_db,
        "SELECT fingerprint, reply, written_at FROM idempotency_key"
        " WHERE id_client = ? AND key = ?");
    select.bind(tenant).bind(key);
    if (!select.step())
        return std::nullopt;
    return KeyedWrite { select.text(0), select.text(1), select.integer(2) };
}

void RowStore::keepKeyedWrite(std::int64_t tenant, const std::string& key, const KeyedWrite& write)
{
    std::lock_guard lock(m_mutex);
    // The primary key is the pair of tenant and key, so the same key sent by two tenants makes two
    // separate entries.
    Statement(m_db,
        "INSERT OR REPLACE INTO idempotency_key (id_client, key, fingerprint, reply, written_at)"
        " VALUES (?, ?, ?, ?, ?)")
        .bind(tenant)
        .bind(key)
        .bind(write.fingerprint)
        .bind(write.reply)
        .bind(write.writtenAt)
        .step();
}

void RowStore::removeKeyedWritesBefore(std::int64_t writtenAt)
{
    std::lock_guard lock(m_mutex);
    // Covers all tenants at once. The bound is exclusive: with 100, a write of second 99 goes and
    // one of second 100 stays.
    Statement(m_db, "DELETE FROM idempotency_key WHERE written_at < ?").bind(writtenAt).step();
}

void RowStore::setClock(Clock clock)
{
    // _save() calls the clock under this same lock, so it cannot be swapped in mid-save. An empty
    // function would make the next save throw.
    std::lock_guard lock(m_mutex);
    m_clock = std::move(clock);
}

bool RowStore::isEmpty()
{
    std::lock_guard lock(m_mutex);
    for (const std::string& table : knownTables()) {
        if (Statement(m_db, "SELECT 1 FROM " + quoted(table) + " LIMIT 1").step())
            return false;
    }
    // A client code alone makes the store non-empty; writes kept under an idempotency key are not
    // looked at.
    return !Statement(m_db, "SELECT 1 FROM tenant_code LIMIT 1").step();
}

Json RowStore::insert(const std::string& table, Json row)
{
    std::lock_guard lock(m_mutex);
    // Without an "id_client" the row becomes a shared one of tenant 0, unlike in _save(). Dates
    // and "is_deleted" are stored as given, too.
    const std::int64_t tenant = integerKey(row, "id_client", 0);
    const std::int64_t id = integerKey(row, "id", 0);
    return insertRow(m_db, table, tenant, std::move(row),
        id > 0 ? std::optional<std::int64_t>(id) : std::nullopt);
}

// Expects its caller to hold the lock and an open Transaction, since it reads the owner and then
// writes in several statements.
Json RowStore::_save(const std::string& table, std::int64_t tenant, Json row)
{
    if (!row.is_object())
        throw RequestError(400, "\"object\" doit être un objet JSON");
    if (!row.contains("id_client") || row["id_client"].is_null())
        row["id_client"] = tenant;
    if (integerKey(row, "id_client", tenant) != tenant)
        throw RequestError(403, "Enregistrement refusé : la ligne appartient à un autre client");
    // Ids are the store's: a new row gets one, and only the tenant's own rows are replaced.
    const std::int64_t id = integerKey(row, "id", 0);
    // The clock is read once, so a new row's two dates are equal.
    const std::string now = localDateTimeText(m_clock());
    row["update_date"] = now;
    if (id == 0) {
        row["create_date"] = now;
        // A new row is in use unless it says otherwise: the lists show the rows of "is_deleted" 0.
        if (!row.contains("is_deleted") || row["is_deleted"].is_null())
            row["is_deleted"] = 0;
        return insertRow(m_db, table, tenant, std::move(row), std::nullopt);
    }
    const std::optional<std::int64_t> owner = ownerOf(m_db, table, id);
    // Tested before the 404 below, which would otherwise catch shared rows too, since their owner
    // 0 also differs from the tenant.
    if (owner && *owner == 0 && tenant != 0)
        throw RequestError(403, "Enregistrement refusé : ligne partagée");
    if (!owner || *owner != tenant)
        throw RequestError(404, "Objet introuvable");
    // Looks the row up by id alone, so it must come after the owner checks; before them it could
    // copy another tenant's values into this row.
    keepStoredKeys(m_db, table, id, row);
    Statement(m_db, "UPDATE " + quoted(table) + " SET data = ? WHERE id = ?")
        .bind(row.dump())
        .bind(id)
        .step();
    return row;
}

void RowStore::_execute(const std::string& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // SQLite allocates the message, so it is copied and then released with sqlite3_free before
        // the throw.
        const std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

} // namespace testserver
