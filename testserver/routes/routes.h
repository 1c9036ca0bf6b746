#pragma once

namespace testserver {

class RouteRegistry;

// One function per area, each in its own routes/<area>_routes.cpp. A new area adds its file,
// a line here and a line in registerAllRoutes().
void registerAuthRoutes(RouteRegistry& routes); // /login, /auth/refresh
void registerObjectRoutes(RouteRegistry& routes); // /objects, /object, saves, delete
void registerVersionRoutes(RouteRegistry& routes); // /version
void registerEntityRoutes(RouteRegistry& routes); // /entity/
void registerAgendaRoutes(RouteRegistry& routes); // /agenda/client/
void registerReferenceRoutes(RouteRegistry& routes); // /initialObjects/
void registerDocumentFileRoutes(RouteRegistry& routes); // /quorvel/api/file

// Every area's routes, and the envelope answered for unknown paths and stray failures.
void registerAllRoutes(RouteRegistry& routes);

} // namespace testserver
