#pragma once

#include "data/models/entity.h"
#include "data/providers/tab_type.h"

#include <QString>

#include <memory>
#include <optional>

// The fields of an AppTab that AppTab::copyWith may replace; a field left empty keeps its value.
struct AppTabChanges
{
    std::optional<int> activeSubTabIndex {};
    std::optional<bool> formDirty {};
    std::optional<bool> formJustSaved {};
    std::optional<bool> generalDirty {};
    std::optional<bool> generalJustSaved {};
    std::optional<bool> hasUnsavedChanges {};
};

// One open tab of the main window: a module, or a record (contact, company or product) with the
// sub-tab it shows and the unsaved and just-saved marks of its general and form parts.
class AppTab
{
public:
    // Unique among the open tabs.
    QString id;
    QString title;
    TabType type = TabType::home;
    // The record shown by a record tab; null for the module tabs.
    std::shared_ptr<const Entity> entity;
    // 0 general, 1 forms, 2 notes, 3 documents, 4 billing, 5 history.
    int activeSubTabIndex = 0;
    bool generalDirty = false;
    bool generalJustSaved = false;
    bool formDirty = false;
    bool formJustSaved = false;
    bool hasUnsavedChanges = false;

    // A copy with the given fields replaced; id, title, kind and record are always kept.
    AppTab copyWith(const AppTabChanges& changes) const
    {
        AppTab copy = *this;
        copy.activeSubTabIndex = changes.activeSubTabIndex.value_or(activeSubTabIndex);
        copy.formDirty = changes.formDirty.value_or(formDirty);
        copy.formJustSaved = changes.formJustSaved.value_or(formJustSaved);
        copy.generalDirty = changes.generalDirty.value_or(generalDirty);
        copy.generalJustSaved = changes.generalJustSaved.value_or(generalJustSaved);
        copy.hasUnsavedChanges = changes.hasUnsavedChanges.value_or(hasUnsavedChanges);
        return copy;
    }
};
