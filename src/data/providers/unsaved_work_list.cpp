#include "data/providers/unsaved_work_list.h"

#include "data/providers/work_entry.h"

QList<WorkEntry*> UnsavedWorkList::entries() const
{
    QList<WorkEntry*> open;
    for (const QPointer<WorkEntry>& entry : m_entries) {
        if (entry)
            open.append(entry.data());
    }
    return open;
}

QList<WorkEntry*> UnsavedWorkList::unsavedEntries() const
{
    QList<WorkEntry*> unsaved;
    for (WorkEntry* entry : entries()) {
        if (entry->isUnsaved())
            unsaved.append(entry);
    }
    return unsaved;
}

QStringList UnsavedWorkList::unsavedNames() const
{
    QStringList names;
    for (const WorkEntry* entry : unsavedEntries()) {
        const QString name = entry->name();
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}

bool UnsavedWorkList::hasUnsaved(const QString& tabId) const
{
    for (const WorkEntry* entry : unsavedEntries()) {
        if (entry->tabId() == tabId)
            return true;
    }
    return false;
}

bool UnsavedWorkList::hasUnsaved(const QString& tabId, EditorKind kind) const
{
    for (const WorkEntry* entry : unsavedEntries()) {
        if (entry->tabId() == tabId && entry->kind() == kind)
            return true;
    }
    return false;
}

QStringList UnsavedWorkList::unsavedNamesOf(const QString& tabId) const
{
    QStringList names;
    for (const WorkEntry* entry : unsavedEntries()) {
        if (entry->tabId() != tabId)
            continue;
        const QString name = entry->name();
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

void UnsavedWorkList::_add(WorkEntry* entry)
{
    // A new editor holds nothing typed yet: nothing to tell, while its view is being built.
    m_entries.append(entry);
}

void UnsavedWorkList::_remove(WorkEntry* entry)
{
    m_entries.removeIf([entry](const QPointer<WorkEntry>& held) { return !held || held == entry; });
    // An entry leaves while its editor is being destroyed, a view with it: those who follow the
    // list hear of it on the next turn of the event loop, once the destruction is over.
    if (m_removalPending)
        return;
    m_removalPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_removalPending = false;
            emit changed();
        },
        Qt::QueuedConnection);
}
