#pragma once

#include "test_environment.h"
#include "test_server.h"

#include "data/models/json.h"

#include <QByteArray>

#include <optional>
#include <string>

class AdminUsersView;

// One case's world for the users screen: the test environment, a fresh test server that the root
// container talks to, and tenant 7 with
// - roles 1 "Admin", 2 "Gestion" (menu.users.management), 3 "Pro" (menu.agenda), 4 "Ancien"
//   (deleted) and 5 "Verrou" (may not be deleted);
// - users 1 "admin" (Admin), 2 "pro" (Pro, no right to manage users), 3 "zoe" (deleted), 4
//   "gestion" (Gestion, no administrator);
// - the grantable actions "menu.agenda" and "menu.general" (shared), "reports.export" (the
//   tenant's), "old.right" (the tenant's, deleted) and "foreign.right" (tenant 8's).
// The signed-in user is read back from the store with its roles. The installation's password
// key is the server's.
class AdminFixture
{
public:
    static constexpr int tenant = 7;
    static constexpr const char* passwordKey = "abcdefghijklmnop";

    explicit AdminFixture(int signedInUserId = 1);
    ~AdminFixture();

    TestEnvironment& env() { return m_env; }
    testserver::TestServer& server() { return m_server; }
    AppContainer& container() { return m_env.container(); }
    const std::string& token() const { return m_token; }

    // The stored row of `table` with that id, secrets included.
    std::optional<Json> storedRow(const std::string& table, int id);
    // The "object" of the last save that reached the server.
    Json lastSavedObject();
    // Waits until `view` shows its tabs; false when it did not in time.
    static bool waitLoaded(AdminUsersView& view, int timeoutMs = TestWaits::receiptMs);
    // POST /object/save with the signed-in token, as any client could send it: the HTTP status.
    int rawSave(const std::string& table, Json object);

private:
    testserver::TestServer m_server;
    TestEnvironment m_env;
    std::string m_token;
    QByteArray m_previousKey;
};
