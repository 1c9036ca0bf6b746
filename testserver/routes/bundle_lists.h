#pragma once

#include "row_store.h"

#include <optional>
#include <string>

namespace testserver {

// Which rows of a table the reference bundle (/initialObjects) carries: the lookup tables
// (sites, rooms, statuses, types, categories) all their rows, deleted ones too; the users and
// the reminders their rows in use (the reminders of the asked window only); the products their
// public rows in use; the forms their templates in use. None for a table the bundle does not
// carry. The reminders' condition here takes them whatever their day.
std::optional<SqlCondition> bundleRowsOf(const std::string& table);

// The rows in use (not marked "is_deleted" 1).
SqlCondition rowsInUse();

} // namespace testserver
