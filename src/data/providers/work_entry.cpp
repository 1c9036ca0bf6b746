/*
 * Ties an editor's unsaved state to the shared list: the entry joins on construction, leaves on
 * destruction and emits the list's changed() itself.
 */
#include "data/providers/work_entry.h"

#include "data/providers/unsaved_work_list.h"

WorkEntry::WorkEntry(
    UnsavedWorkList* list, EditorKind kind, std::function<QString()> name, QObject* owner)
    : QObject(owner)
    , m_list(list)
    , m_kind(kind)
    , m_name(std::move(name))
    , m_write(owner)
{
    if (m_list)
        m_list->_add(this);
}

WorkEntry::~WorkEntry()
{
    if (m_list)
        m_list->_remove(this);
}

QString WorkEntry::name() const
{
    return m_name ? m_name() : QString();
}

bool WorkEntry::isUnsaved() const
{
    // Once a test is set it alone answers; setUnsaved() still records its flag and notifies.
    return m_test ? m_test() : m_unsaved;
}

void WorkEntry::setUnsaved(bool unsaved)
{
    if (m_unsaved == unsaved)
        return;
    m_unsaved = unsaved;
    emit unsavedChanged(unsaved);
    if (m_list)
        emit m_list->changed();
}

void WorkEntry::setUnsavedTest(std::function<bool()> test)
{
    m_test = std::move(test);
}

void WorkEntry::setTabId(const QString& tabId)
{
    m_tabId = tabId;
    // Moving unsaved work to another tab changes what the list answers per tab, so its followers
    // must hear of it.
    if (m_list && isUnsaved())
        emit m_list->changed();
}

void WorkEntry::continueWith(WriteAction action)
{
    m_write = std::move(action);
    m_write.adopt(parent());
}
