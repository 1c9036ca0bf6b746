#include "presentation/widgets/record_tabs/record_tabs.h"

#include "presentation/widgets/record_tabs/cases/case_tab.h"
#include "presentation/widgets/record_tabs/record_tab_placeholder.h"

RecordSubTab* RecordTabs::create(RecordSubTabKind kind, AppContainer* container,
    std::shared_ptr<const Entity> record, const QString& tabId, const QString& pageStorageKey,
    QWidget* parent)
{
    Q_UNUSED(tabId);
    switch (kind) {
    case RecordSubTabKind::cases:
        return new CaseTab(container, std::move(record), pageStorageKey, parent);
    default:
        break;
    }
    // The tabs that are not built yet show their name until they are.
    return new RecordTabPlaceholder(
        recordSubTabLabel(kind), std::move(record), pageStorageKey, parent);
}
