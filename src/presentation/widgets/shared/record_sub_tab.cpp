/*
 * Holds the record and the storage key of a sub-tab, and tells the subclass through
 * recordReplaced() when another record takes over.
 */
#include "presentation/widgets/shared/record_sub_tab.h"

RecordSubTab::RecordSubTab(
    std::shared_ptr<const Entity> record, QString pageStorageKey, QWidget* parent)
    : QWidget(parent)
    , m_record(std::move(record))
    , m_pageStorageKey(std::move(pageStorageKey))
{ }

void RecordSubTab::setRecord(std::shared_ptr<const Entity> record)
{
    // Records are compared by pointer: a fresh copy with equal contents still counts as a
    // replacement.
    if (!record || record == m_record)
        return;
    // The new record is stored before the hook runs, so an override already reads it through
    // record().
    m_record = std::move(record);
    recordReplaced();
}
