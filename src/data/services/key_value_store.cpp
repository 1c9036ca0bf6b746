/*
 * Keeps JSON values as text under string keys in one SQLite table, one file per store name.
 * Opening secures the folder and file, registers a Qt connection and creates the table; after that
 * each operation prepares its own query on the connection, found again by name. SQL failures
 * surface as AppException. Qt ties a connection to its thread, so a store is used on the thread
 * that opened it.
 */
#include "data/services/key_value_store.h"

#include "data/models/json_text.h"
#include "data/services/app_exception.h"
#include "data/services/owner_only.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <nlohmann/json.hpp>

namespace {
[[noreturn]] void fail(const QString& what, const QSqlError& error)
{
    throw AppException(what + QStringLiteral(" : ") + error.text());
}

// The false keeps database() from trying to open a closed connection; a failure then shows up in
// prepare().
QSqlQuery prepared(const QString& connection, const QString& sql)
{
    QSqlQuery query(QSqlDatabase::database(connection, false));
    if (!query.prepare(sql))
        fail(QStringLiteral("Requête du stockage invalide"), query.lastError());
    return query;
}

// The store's file is created, or narrowed, to be readable and writable by its owner only;
// SQLite gives its journal the same permissions.
void restrictToOwner(const QString& path)
{
    if (!OwnerOnly::prepareFile(path))
        throw AppException(QStringLiteral("Impossible de protéger ") + path);
}

void run(QSqlQuery& query)
{
    if (!query.exec())
        fail(QStringLiteral("Accès au stockage impossible"), query.lastError());
}
} // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::open(const QString& folder, const QString& name)
{
    if (!OwnerOnly::makeFolder(folder))
        throw AppException(QStringLiteral("Impossible de créer le dossier ") + folder);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".sqlite"));
    // Must come before SQLite opens the path, so that data is never written to a file with wider
    // permissions.
    restrictToOwner(path);
    // The UUID lets two stores of the same name be open at once: a repeated connection name would
    // replace the first connection.
    const QString connection = QStringLiteral("kv_") + name + QLatin1Char('_')
        + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open()) {
            const QSqlError error = db.lastError();
            // removeDatabase() needs every handle gone, hence the reset here and the block around
            // db. The error is copied beforehand because it is needed after the removal.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection);
            fail(QStringLiteral("Ouverture du stockage ") + name + QStringLiteral(" impossible"),
                error);
        }
    }
    // Owned from here on, so if creating the table throws, the query is destroyed first and then
    // the store, which closes and removes the connection.
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(folder, name, connection));
    QSqlQuery create = prepared(connection,
        QStringLiteral("CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY, value TEXT)"));
    run(create);
    return store;
}

KeyValueStore::KeyValueStore(QString folder, QString name, QString connection)
    : m_folder(std::move(folder))
    , m_name(std::move(name))
    , m_connection(std::move(connection))
{ }

// The temporary handle dies at the end of the first statement, before the connection is removed.
KeyValueStore::~KeyValueStore()
{
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

std::optional<Json> KeyValueStore::get(const QString& key) const
{
    QSqlQuery query
        = prepared(m_connection, QStringLiteral("SELECT value FROM entries WHERE key = ?"));
    query.addBindValue(key);
    run(query);
    // An absent key is a normal answer; a row whose text does not parse throws instead, so damage
    // is not mistaken for absence.
    if (!query.next())
        return std::nullopt;
    const std::optional<Json> value = JsonText::tryParse(query.value(0).toString().toStdString());
    if (!value)
        throw AppException(QStringLiteral("Valeur illisible dans le stockage pour ") + key);
    return value;
}

// The primary key makes a second put of a key replace its row. dump() throws nlohmann's own
// exception for a string that is not valid UTF-8, before anything is written.
void KeyValueStore::put(const QString& key, const Json& value)
{
    QSqlQuery query = prepared(
        m_connection, QStringLiteral("INSERT OR REPLACE INTO entries (key, value) VALUES (?, ?)"));
    query.addBindValue(key);
    query.addBindValue(toQString(value.dump()));
    run(query);
}

// Removing an absent key succeeds: the DELETE just matches no row.
void KeyValueStore::remove(const QString& key)
{
    QSqlQuery query = prepared(m_connection, QStringLiteral("DELETE FROM entries WHERE key = ?"));
    query.addBindValue(key);
    run(query);
}

// The value is not parsed, so this can be true for a key on which get() throws.
bool KeyValueStore::containsKey(const QString& key) const
{
    QSqlQuery query = prepared(m_connection, QStringLiteral("SELECT 1 FROM entries WHERE key = ?"));
    query.addBindValue(key);
    run(query);
    return query.next();
}

QStringList KeyValueStore::keys() const
{
    // SQLite's default text order compares bytes: "B" comes before "a".
    QSqlQuery query
        = prepared(m_connection, QStringLiteral("SELECT key FROM entries ORDER BY key"));
    run(query);
    QStringList out;
    while (query.next())
        out.append(query.value(0).toString());
    return out;
}
