#include "routes.h"

namespace testserver {

void registerAllRoutes(RouteRegistry& routes)
{
    registerAuthRoutes(routes);
    registerObjectRoutes(routes);
    registerVersionRoutes(routes);
}

} // namespace testserver
