/*
 * Keeps text pairs in a plain list, so position in the list is the key order. Every change goes
 * through insert or remove, which keeps each key unique; lookups can therefore stop at the first
 * match.
 */
#include "data/models/ordered_text_map.h"

#include <algorithm>

#include <nlohmann/json.hpp>

OrderedTextMap::OrderedTextMap(std::initializer_list<Entry> entries)
{
    // Goes through insert so that a repeated key overwrites: {a,1}, {b,2}, {a,3} gives a=3, then
    // b=2.
    for (const Entry& entry : entries)
        insert(entry.first, entry.second);
}

bool OrderedTextMap::contains(const QString& key) const
{
    return value(key).has_value();
}

std::optional<QString> OrderedTextMap::value(const QString& key) const
{
    const auto it = std::find_if(m_entries.cbegin(), m_entries.cend(),
        [&key](const Entry& entry) { return entry.first == key; });
    return it == m_entries.cend() ? std::nullopt : std::optional<QString>(it->second);
}

bool OrderedTextMap::remove(const QString& key)
{
    return m_entries.removeIf([&key](const Entry& entry) { return entry.first == key; }) > 0;
}

void OrderedTextMap::insert(const QString& key, const QString& value)
{
    for (Entry& entry : m_entries) {
        if (entry.first == key) {
            // Only the value changes, so the key keeps its place; returning here avoids appending
            // a duplicate.
            entry.second = value;
            return;
        }
    }
    m_entries.append({ key, value });
}

QStringList OrderedTextMap::keys() const
{
    QStringList result;
    result.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        result.append(entry.first);
    return result;
}

Json OrderedTextMap::toJson() const
{
    Json json = Json::object();
    for (const Entry& entry : m_entries)
        json[entry.first.toStdString()] = entry.second.toStdString();
    return json;
}
