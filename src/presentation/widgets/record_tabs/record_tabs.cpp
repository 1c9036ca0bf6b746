#include "presentation/widgets/record_tabs/record_tabs.h"

#include "presentation/widgets/record_tabs/forms/form_tab.h"
#include "presentation/widgets/record_tabs/record_tab_placeholder.h"

RecordSubTab* RecordTabs::create(RecordSubTabKind kind, AppContainer* container,
    std::shared_ptr<const Entity> record, const QString& tabId, const QString& pageStorageKey,
    QWidget* parent)
{
    if (kind == RecordSubTabKind::forms)
        return new FormTab(container, std::move(record), tabId, pageStorageKey, parent);
    // The notes, documents, billing and history tabs are not built yet: each shows its
    // name until it is.
    return new RecordTabPlaceholder(
        recordSubTabLabel(kind), std::move(record), pageStorageKey, parent);
}
