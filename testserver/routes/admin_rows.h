#pragma once

#include "row_store.h"
#include "session_registry.h"

#include <optional>
#include <string>

namespace testserver {

struct ServerContext;

// The right that guards writes to an administration table, as the program's screens require
// it: users, roles and the action catalogue need "menu.users.management". None for any other
// table.
std::optional<std::string> adminRightFor(const std::string& table);

// Refuses (403) a write to an administration table by a session whose user lacks what the
// table's screen needs: the Admin role for users, roles and the action catalogue (so that
// nobody grants a role or a right they do not hold), the screen's right for the others.
void checkAdminWrite(ServerContext& context, const Session& session, const std::string& table);

// A user row as listed: with its roles as stored ("lstRoles") unless it carries them already.
// Rows of other tables are answered unchanged.
Json withUserRoles(ServerContext& context, const std::string& table, Json row);

} // namespace testserver
