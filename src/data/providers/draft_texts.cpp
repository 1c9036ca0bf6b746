/*
 * Keeps typed texts by key, with a WorkEntry for each key that has a pending text or a write
 * action in use. Changes to a text go through _follow(), which brings the entry in line with
 * m_pending, so m_pending must be updated before it is called.
 */
#include "data/providers/draft_texts.h"

#include "data/providers/work_entry.h"

#include <utility>

DraftTexts::DraftTexts(QObject* parent)
    : NotifierBase(parent)
{ }

DraftTexts::DraftTexts(UnsavedWorkList* list, EditorKind kind, Name name, QObject* parent)
    : NotifierBase(parent)
    , m_list(list)
    , m_kind(kind)
    , m_name(std::move(name))
{ }

std::optional<QString> DraftTexts::pending(const QString& key) const
{
    const auto found = m_pending.constFind(key);
    if (found == m_pending.constEnd())
        return std::nullopt;
    return *found;
}

QString DraftTexts::shown(const QString& key, const QString& stored) const
{
    return m_pending.value(key, stored);
}

void DraftTexts::type(const QString& key, const QString& text, const QString& stored)
{
    const std::optional<QString> before = pending(key);
    if (text == stored)
        m_pending.remove(key);
    else
        m_pending.insert(key, text);
    // With "a" stored, typing "ab" and then "a" notifies twice; typing "a" again changes nothing
    // and stays silent.
    if (pending(key) == before)
        return;
    _follow(key);
    emit changed();
}

void DraftTexts::saved(const QString& key)
{
    const bool wasPending = m_pending.remove(key) > 0;
    _follow(key);
    if (wasPending)
        emit changed();
}

void DraftTexts::clear()
{
    const bool hadPending = !m_pending.isEmpty();
    m_pending.clear();
    // The map is emptied before the entries are deleted, so it never holds a dangling pointer.
    qDeleteAll(std::exchange(m_entries, {}));
    if (hadPending)
        emit changed();
}

WriteAction DraftTexts::write(const QString& key)
{
    return _entry(key)->write();
}

WorkEntry* DraftTexts::_entry(const QString& key)
{
    WorkEntry* entry = m_entries.value(key);
    if (entry)
        return entry;
    const Name name = m_name;
    entry = new WorkEntry(
        m_list, m_kind, [name, key] { return name ? name(key) : key; }, this);
    m_entries.insert(key, entry);
    return entry;
}

void DraftTexts::_follow(const QString& key)
{
    const bool typed = m_pending.contains(key);
    WorkEntry* entry = typed ? _entry(key) : m_entries.value(key);
    if (!entry)
        return;
    entry->setUnsaved(typed);
    // Deleting the entry now would lose the action that the key's next save has to go on with.
    if (typed || entry->write().isUnconfirmed())
        return;
    m_entries.remove(key);
    delete entry;
}
