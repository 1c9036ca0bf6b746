#pragma once

#include "row_store.h"
#include "session_registry.h"

#include <cstdint>
#include <string>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace testserver {

struct ServerContext;

// The shared pieces of the route handlers: the reply envelope, the caller's session and the
// reading of request bodies. Refusals are thrown as RequestErrors (see RouteRegistry).

// {"type", "success", "message", "data"}.
Json envelope(const std::string& type, bool success, const std::string& message, Json data);
void send(httplib::Response& response, int status, const Json& body);
// An error envelope with `status`.
void sendError(httplib::Response& response, int status, const std::string& message);

// The token after "Bearer ", or the empty text.
std::string bearerToken(const httplib::Request& request);
// The caller's session; a RequestError (401) without a valid bearer token.
Session authorize(ServerContext& context, const httplib::Request& request);

// The roles of `user` (its "roles" ids) as stored in "security.role", deleted ones included.
Json rolesOf(ServerContext& context, const Json& user);
// True when one of the user row's roles in use (not deleted) is named "Admin" or lists `right`
// among its "rights", as the program itself decides. A deleted role grants nothing.
bool holdsRight(ServerContext& context, const Json& user, const std::string& right);
// True when one of the user row's roles in use is named "Admin".
bool holdsAdminRole(ServerContext& context, const Json& user);
// Refuses (403) a session whose user does not hold `right`.
void requireRight(ServerContext& context, const Session& session, const std::string& right);
// Refuses (403) a session whose user does not hold the Admin role.
void requireAdminRole(ServerContext& context, const Session& session);

// The request's body as a JSON object (json_reading.h: nesting is bounded); 400 otherwise.
Json bodyObject(const httplib::Request& request);
// The text under `key`; 400 when absent or not a text.
std::string requiredText(const Json& body, const char* key);
// The known table named under "table"; 400 otherwise.
std::string knownTable(const Json& body);
// The text under "condition", empty when absent or null; 400 when not a text.
std::string conditionText(const Json& body);
// The "limit" of a list, 50 when absent; 400 when not a non-negative integer.
std::int64_t limitOf(const Json& body);

bool textEquals(const Json& row, const char* key, const std::string& expected);
std::int64_t integerOr(const Json& row, const char* key, std::int64_t fallback);

// A condition built by the server itself: key = value.
SqlCondition keyEquals(const std::string& key, SqlValue value);

// `text` when it is a day "yyyy-MM-dd"; 400 otherwise.
std::string dayText(const std::string& text);

} // namespace testserver
