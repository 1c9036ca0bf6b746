#pragma once

#include "data/models/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <utility>

// A map from text to text that keeps its keys in the order of their first insertion: replacing
// a value keeps the key's place, a new key goes to the end. Small maps only (linear lookup).
class OrderedTextMap
{
public:
    using Entry = std::pair<QString, QString>;

    OrderedTextMap() = default;
    OrderedTextMap(std::initializer_list<Entry> entries);

    bool contains(const QString& key) const;
    std::optional<QString> value(const QString& key) const;
    void insert(const QString& key, const QString& value);
    // Takes the key out; false when it was absent.
    bool remove(const QString& key);
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    QStringList keys() const;

    QList<Entry>::const_iterator begin() const { return m_entries.cbegin(); }
    QList<Entry>::const_iterator end() const { return m_entries.cend(); }

    // A JSON object of texts, in key order.
    Json toJson() const;

    bool operator==(const OrderedTextMap&) const = default;

private:
    QList<Entry> m_entries;
};
