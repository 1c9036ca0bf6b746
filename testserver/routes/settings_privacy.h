#pragma once

#include "row_store.h"
#include "session_registry.h"

#include <cstdint>
#include <string>

namespace testserver {

struct ServerContext;

// A user's preferences rows of "public.settings" (resource "properties") are that user's alone:
// no other user of the tenant, whatever its rights, reads, writes or removes them. The table's
// other rows (the note templates) stay shared by the tenant. Other tables pass unchanged.

// `condition` narrowed to the rows of `table` that the session's user may read.
SqlCondition readableSettingsOnly(
    const std::string& table, const Session& session, SqlCondition condition);

// Refuses saving `row` to `table` when it would write another user's preferences: 403 for a
// preferences row that names another user (or none), 404 when its id is another user's
// preferences row, as for any row the caller cannot see. Run it in the save's transaction.
void checkSettingsWrite(
    ServerContext& context, const Session& session, const std::string& table, const Json& row);

// Refuses (404) removing another user's preferences row.
void checkSettingsRemoval(
    ServerContext& context, const Session& session, const std::string& table, std::int64_t id);

} // namespace testserver
