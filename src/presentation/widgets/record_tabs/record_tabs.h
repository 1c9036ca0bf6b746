#pragma once

#include "presentation/widgets/record_tabs/record_sub_tab_kind.h"

#include <QString>

#include <memory>

class AppContainer;
class Entity;
class QWidget;
class RecordSubTab;

// Builds the record tabs that a record view shows after "GÉNÉRALE": the forms, notes, documents,
// bills and history of a record. Each is given the container, the record, the tab id and its
// page-storage key; the forms tab also sets the tab's form marks itself.
class RecordTabs
{
public:
    RecordTabs() = delete;

    // The tab of `kind` for `record`; none for the general tab, which the record view builds.
    static RecordSubTab* create(RecordSubTabKind kind, AppContainer* container,
        std::shared_ptr<const Entity> record, const QString& tabId, const QString& pageStorageKey,
        QWidget* parent);
};
