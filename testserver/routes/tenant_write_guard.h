#pragma once

#include "row_store.h"
#include "session_registry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testserver {

struct ServerContext;

// The rules of a write that concern the whole tenant rather than one row. Made inside the
// write's transaction before its rows are written, checked after them; a refusal is a
// RequestError (400) with its reason, and the transaction keeps none of the rows:
// - the tenant keeps an active user (not deleted, "active" not 0, inside the account's dates)
//   who holds the Admin role, when it had one;
// - an e-mail ("value") of a user in use is no other user's in the tenant, whatever the case of
//   its letters and the blanks around it.
// The rows a tenant keeps are not counted: limits bound what one reply carries.
class TenantWriteGuard
{
public:
    TenantWriteGuard(ServerContext& context, const Session& session, std::string table);

    // Checks the tenant once `saved` (the rows as stored) are written.
    void check(const std::vector<Json>& saved) const;

private:
    ServerContext& m_context;
    Session m_session;
    std::string m_table;
    bool m_hadAdministrator = false;
};

// True when the tenant has an active user holding the Admin role at this moment.
bool hasActiveAdministrator(ServerContext& context, std::int64_t tenant);

} // namespace testserver
