/*
 * Passes one registry to each area's function in turn; an area not called here has no routes.
 */
#include "routes.h"

namespace testserver {

void registerAllRoutes(RouteRegistry& routes)
{
    registerAuthRoutes(routes);
    registerObjectRoutes(routes);
    registerVersionRoutes(routes);
    registerEntityRoutes(routes);
    registerAgendaRoutes(routes);
    registerReferenceRoutes(routes);
    registerDocumentFileRoutes(routes);
}

} // namespace testserver
