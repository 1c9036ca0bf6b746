#pragma once

#include <string>

namespace testserver {

class TestServer;

// The demo tenant for trying the program by hand: tenant 1, client code "DEMO", an administrator
// (admin@demo.local) and two professionals (claire@demo.local, marc@demo.local) who all sign in
// with `password`, their roles, a few clients, companies, products and reference rows, and
// appointments around today.
void seedDemo(TestServer& server, const std::string& password);
// Seeds the demo tenant into an empty database only: a database that holds rows keeps them as
// they are, what was changed in it included. True when it seeded.
bool seedDemoIfEmpty(TestServer& server, const std::string& password);

} // namespace testserver
