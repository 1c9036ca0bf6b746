#pragma once

#include "data/models/core_export.h"
#include "data/models/json.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// A named key–value store on disk: the SQLite file "<name>.sqlite" in a folder, each value kept
// as its JSON text (texts and maps of JSON values alike), readable by its owner only. Calls are
// synchronous; a store that cannot be opened, read or written throws AppException.
class AUMIRA_CORE_EXPORT KeyValueStore
{
public:
    // Opens the store `name` in `folder`, creating both when missing.
    static std::unique_ptr<KeyValueStore> open(const QString& folder, const QString& name);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    const QString& folder() const { return m_folder; }
    const QString& name() const { return m_name; }

    std::optional<Json> get(const QString& key) const;
    void put(const QString& key, const Json& value);
    void remove(const QString& key);
    bool containsKey(const QString& key) const;
    QStringList keys() const;

private:
    KeyValueStore(QString folder, QString name, QString connection);

    QString m_folder;
    QString m_name;
    QString m_connection;
};
