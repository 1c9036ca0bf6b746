/*
 * Seeds a test server with one tenant's roles, users and actions, points the container at it and
 * signs one of the users in. The constructor needs that order: the signed-in user is read back
 * from the seeded rows. The other methods look at what the server stored or received, or call it
 * directly without the application's client.
 */
#include "admin_fixture.h"

#include "signed_in_client.h"

#include "data/models/user.h"
#include "presentation/pages/admin/admin_users_view.h"

#include <QTest>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {
// Builds a row with the columns the tables share; `keys` is applied last, so { "is_deleted", 1 }
// replaces the default 0.
Json adminFixtureRow(int id, int tenant, Json keys)
{
    Json row { { "id", id }, { "id_client", tenant }, { "is_deleted", 0 },
        { "create_date", "2025-01-06 09:00:00" }, { "update_date", "2025-01-06 09:00:00" },
        { "userid_create", 1 } };
    for (auto& [key, value] : keys.items())
        row[key] = value;
    return row;
}
} // namespace

AdminFixture::AdminFixture(int signedInUserId)
    : m_server(SignedInClient::serverOptions())
    , m_previousKey(qgetenv("AUMIRA_PASSWORD_KEY"))
{
    qputenv("AUMIRA_PASSWORD_KEY", passwordKey);
    m_server.start();
    testserver::RowStore& store = m_server.store();
    store.setTenantCode(tenant, "ACME");
    const auto role = [&store](int id, const char* name, Json rights, Json keys = Json::object()) {
        keys["name"] = name;
        keys["rights"] = std::move(rights);
        store.insert("security.role", adminFixtureRow(id, tenant, std::move(keys)));
    };
    // The administrator role lists no right at all, so a test that signs in user 1 does not depend
    // on a listed right.
    role(1, "Admin", Json::array());
    role(2, "Gestion", Json::array({ "menu.users.management" }), { { "description", "Accès" } });
    role(3, "Pro", Json::array({ "menu.agenda" }));
    role(4, "Ancien", Json::array(), { { "is_deleted", 1 } });
    role(5, "Verrou", Json::array({ "menu.general" }), { { "isnot_modifiable", 1 } });
    const auto user = [&store, this](int id, const char* key, int roleId, Json keys = {}) {
        // A `Json` defaulted with {} is null rather than an empty object.
        if (keys.is_null())
            keys = Json::object();
        keys["key"] = key;
        keys["value"] = std::string(key) + "@example.org";
        // Stored enciphered with the server's own cipher, as the server expects to read it.
        keys["password"] = m_server.cipher().encipher("s3cret");
        keys["roles"] = Json::array({ roleId });
        store.insert("person.user", adminFixtureRow(id, tenant, std::move(keys)));
    };
    user(1, "admin", 1);
    user(2, "pro", 3);
    user(3, "zoe", 3, { { "is_deleted", 1 } });
    user(4, "gestion", 2,
        { { "days", "Monday,Friday" }, { "start_time", "09:00" }, { "end_time", "17:00" } });
    const auto action = [&store](int id, int owner, const char* key, Json keys = {}) {
        if (keys.is_null())
            keys = Json::object();
        keys["action"] = key;
        keys["description"] = std::string("Droit ") + key;
        store.insert("security.action", adminFixtureRow(id, owner, std::move(keys)));
    };
    action(1, 0, "menu.general");
    action(2, 0, "menu.agenda");
    action(3, tenant, "reports.export");
    action(4, tenant, "old.right", { { "is_deleted", 1 } });
    // Belongs to tenant 8, to show that another tenant's rows stay out of the lists.
    action(5, 8, "foreign.right");

    AppContainer& root = container();
    SignedInClient::pointAt(root, m_server, AppTheme::dark);
    Json stored = *storedRow("person.user", signedInUserId);
    Json roles = Json::array();
    // The row holds role ids only, while the user model is given whole roles under "lstRoles".
    // Each id must exist in the store, since the lookup is dereferenced unchecked.
    for (const Json& id : stored["roles"])
        roles.push_back(*storedRow("security.role", id.get<int>()));
    stored["lstRoles"] = roles;
    // The client's user must not carry the stored password.
    stored.erase("password");
    m_token = SignedInClient::signIn(root, m_server, tenant, User::fromJson(stored)).toStdString();
}

AdminFixture::~AdminFixture()
{
    m_env.signOut();
    // A null value means the variable was not set before, which differs from set but empty; each
    // is put back as it was.
    if (m_previousKey.isNull())
        qunsetenv("AUMIRA_PASSWORD_KEY");
    else
        qputenv("AUMIRA_PASSWORD_KEY", m_previousKey);
}

std::optional<Json> AdminFixture::storedRow(const std::string& table, int id)
{
    // Lists without a tenant or a deleted filter, so a test can also read deleted rows and those
    // of tenant 8.
    for (const Json& row : m_server.store().list(table, std::nullopt, {}, std::nullopt)) {
        if (row.value("id", 0) == id)
            return row;
    }
    return std::nullopt;
}

Json AdminFixture::lastSavedObject()
{
    const std::optional<testserver::SeenCall> call = m_server.lastCall("/object/save");
    // Null JSON means that no save was received, or that its body had no "object".
    if (!call)
        return Json();
    return Json::parse(call->body).value("object", Json());
}

bool AdminFixture::waitLoaded(AdminUsersView& view, int timeoutMs)
{
    return QTest::qWaitFor([&view] { return !view.isLoading(); }, timeoutMs);
}

int AdminFixture::rawSave(const std::string& table, Json object)
{
    // The base URL is cut at its last slash: the part before it is the host for the client, the
    // rest is the path that prefixes "/object/save".
    httplib::Client http(m_server.baseUrl().substr(0, m_server.baseUrl().rfind('/')));
    const Json body { { "table", table }, { "id_client", tenant },
        { "object", std::move(object) } };
    const httplib::Headers headers { { "Authorization", "Bearer " + m_token } };
    const std::string path = m_server.baseUrl().substr(m_server.baseUrl().rfind('/'));
    const httplib::Result result
        = http.Post(path + "/object/save", headers, body.dump(), "application/json");
    // 0 stands for no HTTP answer at all, so it cannot be mistaken for a status such as 403.
    return result ? result->status : 0;
}
