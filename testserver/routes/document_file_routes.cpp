/*
 * Serves the content of a stored file to the session that asks for it, through one GET route: a
 * missing path gives 400, a file that is not found 404.
 */
#include "route_registry.h"
#include "route_support.h"
#include "routes.h"
#include "server_context.h"

#include <httplib.h>

namespace testserver {
namespace {

// GET /quorvel/api/file?path=P: the content of the caller's file P, as it is.
void documentFile(
    ServerContext& context, const httplib::Request& request, httplib::Response& response)
{
    const Session session = authorize(context, request);
    if (!request.has_param("path")) {
        sendError(response, 400, "Paramètre path manquant");
        return;
    }
    // The tenant comes from the session and not from the query, so the request chooses only the
    // path.
    const std::optional<std::string> content
        = context.files.find(session.tenant, request.get_param_value("path"));
    if (!content) {
        sendError(response, 404, "Fichier introuvable");
        return;
    }
    response.status = 200;
    response.set_content(*content, "application/octet-stream");
}

} // namespace

void registerDocumentFileRoutes(RouteRegistry& routes)
{
    routes.get("/quorvel/api/file", documentFile);
}

} // namespace testserver
