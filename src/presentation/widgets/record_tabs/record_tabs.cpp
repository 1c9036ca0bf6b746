/*
 * Chooses the concrete tab class for a kind and hands it the shared record. Only the forms and
 * documents tabs also receive the tab id. The new widget belongs to the parent; with a null parent
 * the caller must delete it.
 */
#include "presentation/widgets/record_tabs/record_tabs.h"

#include "presentation/widgets/record_tabs/billing/billing_tab.h"
#include "presentation/widgets/record_tabs/cases/case_tab.h"
#include "presentation/widgets/record_tabs/documents/document_tab.h"
#include "presentation/widgets/record_tabs/forms/form_tab.h"
#include "presentation/widgets/record_tabs/history/history_tab.h"

RecordSubTab* RecordTabs::create(RecordSubTabKind kind, AppContainer* container,
    std::shared_ptr<const Entity> record, const QString& tabId, const QString& pageStorageKey,
    QWidget* parent)
{
    // Just one branch runs, so each may move the record. Callers must check the result for null,
    // which the general kind yields.
    switch (kind) {
    case RecordSubTabKind::forms:
        return new FormTab(container, std::move(record), tabId, pageStorageKey, parent);
    case RecordSubTabKind::cases:
        return new CaseTab(container, std::move(record), pageStorageKey, parent);
    case RecordSubTabKind::billing:
        return new BillingTab(container, std::move(record), pageStorageKey, parent);
    case RecordSubTabKind::documents:
        return new DocumentTab(container, std::move(record), tabId, pageStorageKey, parent);
    case RecordSubTabKind::history:
        return new HistoryTab(container, std::move(record), pageStorageKey, parent);
    case RecordSubTabKind::general:
        break;
    }
    // The general tab is built by the record view itself.
    return nullptr;
}
