#pragma once

#include "row_store.h"
#include "session_registry.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace testserver {

struct ServerContext;

// What a real server refuses on a write, beyond the tenant of the row and the rights of the
// administration screens. Each refusal is a RequestError naming what is wrong; run the row checks
// inside the save's transaction.

// The most rows that one list answers or one list save carries.
inline constexpr std::size_t maxListRows = 1000;

// Refuses (400) a list save of more than maxListRows rows.
void checkListSaveSize(std::size_t rows);

// Checks `row` before it is saved to `table`, and sets what the server decides itself:
// - every key is a column of the table, of its type (column_types.h), texts within their length
//   and the row within its size (column_limits.h);
// - the session's user is the author of a new row ("userid_create") and the last writer of an
//   update ("userid_update"), whatever the row says; an update keeps the stored author;
// - a user's e-mail and login are kept without the blanks around them (user_email.h);
// - a user row names no other tenant's client code;
// - a form template (a form of no "id_form") or a note template (a "public.settings" row of
//   resource "case") is written by a user who holds an administration right, or by its owner
//   (a form template's author, a note template's "id_user"; a user may start a note template
//   of their own, not a form template);
// - an activity row ("public.log") is only ever inserted, and its user is the session's.
void checkRowWrite(
    ServerContext& context, const Session& session, const std::string& table, Json& row);

// Refuses removing a row that checkRowWrite would not let the session rewrite (templates of
// others, activity rows).
void checkRowRemoval(
    ServerContext& context, const Session& session, const std::string& table, std::int64_t id);

} // namespace testserver
