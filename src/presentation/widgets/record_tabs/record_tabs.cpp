#include "presentation/widgets/record_tabs/record_tabs.h"

#include "presentation/widgets/record_tabs/billing/billing_tab.h"
#include "presentation/widgets/record_tabs/record_tab_placeholder.h"

RecordSubTab* RecordTabs::create(RecordSubTabKind kind, AppContainer* container,
    std::shared_ptr<const Entity> record, const QString& tabId, const QString& pageStorageKey,
    QWidget* parent)
{
    Q_UNUSED(tabId);
    if (kind == RecordSubTabKind::billing)
        return new BillingTab(container, std::move(record), pageStorageKey, parent);
    // The forms, notes, documents and history tabs are not built yet: each shows its
    // name until it is.
    return new RecordTabPlaceholder(
        recordSubTabLabel(kind), std::move(record), pageStorageKey, parent);
}
