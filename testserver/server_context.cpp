/*
 * Builds the state that the route handlers share out of one set of options.
 */
#include "server_context.h"

namespace testserver {

// Members are built in the header's declaration order, so `store` must stay declared before
// `writeReplies`, which receives it.
ServerContext::ServerContext(const TestServerOptions& serverOptions)
    : options(serverOptions)
    , cipher(serverOptions.passwordKey)
    , store(serverOptions.databasePath)
    , sessions(serverOptions.tokenLifetime, serverOptions.longestSessionLifetime)
    , signIns(serverOptions.signInFailuresBeforeDelay)
    , writeReplies(store)
    , latestVersion(
          Json { { "id", 1 }, { "id_client", 0 }, { "is_deleted", 0 }, { "version", "1.0.0" },
              { "name", "Aumira One+" }, { "note", "" }, { "key", "windows" }, { "value", "" } })
{ }

} // namespace testserver
