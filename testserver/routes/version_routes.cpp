/*
 * Answers GET /version with the value that latestVersion holds, read anew at each request, so that
 * a change shows in the next reply.
 */
#include "route_registry.h"
#include "route_support.h"
#include "routes.h"
#include "server_context.h"

#include <httplib.h>

namespace testserver {
namespace {

void version(ServerContext& context, const httplib::Request&, httplib::Response& response)
{
    send(response, 200, envelope("version", true, "Dernière version", context.latestVersion.get()));
}

} // namespace

void registerVersionRoutes(RouteRegistry& routes)
{
    routes.get("/version", version);
}

} // namespace testserver
