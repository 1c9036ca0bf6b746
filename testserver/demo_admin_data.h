#pragma once

#include <string>

namespace testserver {

class TestServer;

// The administration rows of the demo tenant (tenant 1): its own roles with rights (one that may
// not be deleted, one deleted), the catalogue of grantable actions (shared ones, one of the
// tenant's own, a deleted one, and one of another tenant that the tenant must never see), a user
// who is no administrator ("accueil@demo.local", signing in with `password`) and a deleted user.
void seedDemoAdministration(TestServer& server, const std::string& password);

} // namespace testserver
