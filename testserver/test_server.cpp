#include "test_server.h"

#include "known_tables.h"
#include "request_error.h"

#include <httplib.h>

#include <functional>
#include <mutex>
#include <stdexcept>

namespace testserver {
namespace {

Json envelope(const std::string& type, bool success, const std::string& message, Json data)
{
    return Json { { "type", type }, { "success", success }, { "message", message },
        { "data", std::move(data) } };
}

void send(httplib::Response& response, int status, const Json& body)
{
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void sendError(httplib::Response& response, int status, const std::string& message)
{
    send(response, status, envelope("error", false, message, nullptr));
}

// Runs a handler, turning its refusals and failures into error envelopes.
void guarded(httplib::Response& response, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const RequestError& error) {
        sendError(response, error.status(), error.what());
    } catch (const std::exception& error) {
        sendError(response, 500, std::string("Erreur interne : ") + error.what());
    }
}

Json bodyObject(const httplib::Request& request)
{
    const Json body = Json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object())
        throw RequestError(400, "Le corps de la requête doit être un objet JSON");
    return body;
}

std::string requiredText(const Json& body, const char* key)
{
    const auto found = body.find(key);
    if (found == body.end() || !found->is_string())
        throw RequestError(400, std::string("\"") + key + "\" doit être un texte");
    return found->get<std::string>();
}

std::string knownTable(const Json& body)
{
    const std::string table = requiredText(body, "table");
    if (!isKnownTable(table))
        throw RequestError(400, "Table inconnue : " + table);
    return table;
}

std::string conditionText(const Json& body)
{
    const auto found = body.find("condition");
    if (found == body.end() || found->is_null())
        return {};
    if (!found->is_string())
        throw RequestError(400, "\"condition\" doit être un texte");
    return found->get<std::string>();
}

std::int64_t limitOf(const Json& body)
{
    const auto found = body.find("limit");
    if (found == body.end() || found->is_null())
        return 50;
    if (!found->is_number_integer() || found->get<std::int64_t>() < 0)
        throw RequestError(400, "\"limit\" doit être un entier positif");
    return found->get<std::int64_t>();
}

bool textEquals(const Json& row, const char* key, const std::string& expected)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_string() && found->get<std::string>() == expected;
}

std::int64_t integerOr(const Json& row, const char* key, std::int64_t fallback)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_number_integer() ? found->get<std::int64_t>() : fallback;
}

// The token after "Bearer ", or the empty text.
std::string bearerToken(const httplib::Request& request)
{
    static const std::string scheme = "Bearer ";
    const std::string header = request.get_header_value("Authorization");
    return header.compare(0, scheme.size(), scheme) == 0 ? header.substr(scheme.size())
                                                         : std::string();
}

// A save names the tenant it is made for: only the caller's own.
void checkTenant(const Json& body, const Session& session)
{
    const auto tenant = body.find("id_client");
    if (tenant == body.end() || !tenant->is_number_integer())
        throw RequestError(400, "\"id_client\" doit être un entier");
    if (tenant->get<std::int64_t>() != session.tenant)
        throw RequestError(403, "Enregistrement refusé pour un autre client");
}

// A condition built by the server itself: key = value.
SqlCondition keyEquals(const std::string& key, SqlValue value)
{
    return SqlCondition { "json_extract(data, ?) = ?", { "$." + key, std::move(value) }, {}, {} };
}

} // namespace

TestServer::TestServer(const TestServerOptions& options)
    : m_options(options)
    , m_cipher(options.passwordKey)
    , m_store(options.databasePath)
    , m_sessions(options.tokenLifetime)
    , m_version(Json { { "id", 1 }, { "id_client", 0 }, { "is_deleted", 0 }, { "version", "1.0.0" },
          { "name", "Aumira One+" }, { "note", "" }, { "key", "windows" }, { "value", "" } })
    , m_http(std::make_unique<httplib::Server>())
{
    _routes();
}

TestServer::~TestServer()
{
    stop();
}

int TestServer::start(int port)
{
    if (port == 0)
        m_port = m_http->bind_to_any_port("127.0.0.1");
    else if (m_http->bind_to_port("127.0.0.1", port))
        m_port = port;
    if (m_port <= 0)
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    m_thread = std::thread([this] { m_http->listen_after_bind(); });
    // A stop() issued before the loop runs would be lost, so start() returns once it runs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!m_http->is_running()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the server did not start");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return m_port;
}

void TestServer::stop()
{
    m_faults.interrupt();
    m_http->stop();
    if (m_thread.joinable())
        m_thread.join();
}

std::string TestServer::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + m_options.basePath;
}

void TestServer::setLatestVersion(Json version)
{
    std::lock_guard lock(m_versionMutex);
    m_version = std::move(version);
}

void TestServer::delayNext(const std::string& path, std::chrono::milliseconds delay, int count)
{
    m_faults.scriptNext(path, ScriptedCall { delay, std::nullopt }, count);
}

void TestServer::failNext(const std::string& path, int status, int count)
{
    const std::string body = envelope("error", false, "Erreur simulée", nullptr).dump();
    m_faults.scriptNext(path, ScriptedCall { {}, ScriptedReply { status, body } }, count);
}

void TestServer::replyNext(const std::string& path, const ScriptedReply& reply, int count)
{
    m_faults.scriptNext(path, ScriptedCall { {}, reply }, count);
}

int TestServer::callCount(const std::string& path) const
{
    return m_faults.callCount(path);
}

std::optional<SeenCall> TestServer::lastCall(const std::string& path) const
{
    return m_faults.lastCall(path);
}

void TestServer::_routes()
{
    using Request = httplib::Request;
    using Reply = httplib::Response;
    using Handler = void (TestServer::*)(const Request&, Reply&);
    // Scripted delays and replies apply once the request is read whole, so that a connection
    // kept alive by the client stays usable.
    const auto scripted = [this](Handler handler) {
        return [this, handler](const Request& request, Reply& response) {
            if (!_applyScript(request, response))
                (this->*handler)(request, response);
        };
    };
    const std::string base = m_options.basePath;
    m_http->Post(base + "/login", scripted(&TestServer::_login));
    m_http->Post(base + "/auth/refresh", scripted(&TestServer::_refresh));
    m_http->Post(base + "/objects", scripted(&TestServer::_list));
    m_http->Post(base + "/object", scripted(&TestServer::_find));
    m_http->Post(base + "/object/save", scripted(&TestServer::_save));
    m_http->Post(base + "/objects/save", scripted(&TestServer::_saveMany));
    m_http->Delete(base + R"(/object/([^/]+)/id/(-?\d+))", scripted(&TestServer::_delete));
    m_http->Get(base + "/version", scripted(&TestServer::_version));
    // Unknown paths still answer an envelope.
    m_http->set_error_handler(
        httplib::Server::HandlerWithResponse([](const Request&, Reply& response) {
            if (!response.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            sendError(response, response.status, "Chemin inconnu");
            return httplib::Server::HandlerResponse::Handled;
        }));
    m_http->set_exception_handler([](const Request&, Reply& response, std::exception_ptr) {
        sendError(response, 500, "Erreur interne");
    });
}

bool TestServer::_applyScript(const httplib::Request& request, httplib::Response& response)
{
    const std::string& base = m_options.basePath;
    if (request.path.compare(0, base.size(), base) != 0)
        return false;
    SeenCall seen { request.body, std::nullopt };
    if (request.has_header("Authorization"))
        seen.authorization = request.get_header_value("Authorization");
    const std::optional<ScriptedCall> call
        = m_faults.take(request.path.substr(base.size()), std::move(seen));
    if (!call)
        return false;
    if (call->delay.count() > 0 && !m_faults.pause(call->delay)) {
        sendError(response, 503, "Serveur arrêté");
        return true;
    }
    if (!call->reply)
        return false;
    response.status = call->reply->status;
    response.set_content(call->reply->body, call->reply->contentType);
    return true;
}

Session TestServer::_authorize(const httplib::Request& request)
{
    const std::optional<Session> session = m_sessions.find(bearerToken(request));
    if (!session)
        throw RequestError(401, "Jeton absent ou invalide");
    return *session;
}

void TestServer::_login(const httplib::Request& request, httplib::Response& response)
{
    guarded(response, [&] {
        const Json body = bodyObject(request);
        const std::string email = requiredText(body, "value");
        const std::string password = requiredText(body, "password");
        const std::string client = requiredText(body, "client");
        const std::string sealed = m_cipher.encipher(password);
        for (const Json& user : m_store.list("person.user", std::nullopt, {}, std::nullopt)) {
            if (password.empty() || !textEquals(user, "value", email)
                || !textEquals(user, "client", client) || !textEquals(user, "password", sealed)
                || integerOr(user, "is_deleted", 0) == 1)
                continue;
            const std::string token
                = m_sessions.open(integerOr(user, "id_client", 0), integerOr(user, "id", 0));
            Json data { { "token", token }, { "entity", _loginEntity(user) } };
            send(response, 200, envelope("login", true, "Connexion réussie", std::move(data)));
            return;
        }
        sendError(response, 401, "Identifiants invalides");
    });
}

// The signed-in user without its password, with its roles, and the person behind it.
Json TestServer::_loginEntity(const Json& user)
{
    const std::int64_t tenant = integerOr(user, "id_client", 0);
    Json shown = user;
    shown.erase("password");
    Json roles = Json::array();
    if (const auto ids = user.find("roles"); ids != user.end() && ids->is_array()) {
        for (const Json& id : *ids) {
            if (!id.is_number_integer())
                continue;
            for (Json& role :
                m_store.list("security.role", tenant, keyEquals("id", id.get<std::int64_t>()), 1))
                roles.push_back(std::move(role));
        }
    }
    shown["lstRoles"] = std::move(roles);
    Json contact = nullptr;
    if (const std::int64_t idContact = integerOr(user, "id_contact", 0); idContact > 0) {
        const auto found = m_store.list("person.contact", tenant, keyEquals("id", idContact), 1);
        if (!found.empty())
            contact = found.front();
    }
    return Json { { "user", std::move(shown) }, { "contact", std::move(contact) } };
}

void TestServer::_refresh(const httplib::Request& request, httplib::Response& response)
{
    guarded(response, [&] {
        const std::optional<std::string> renewed = m_sessions.renew(bearerToken(request));
        if (!renewed)
            throw RequestError(401, "Jeton absent ou invalide");
        Json body = envelope("refresh", true, "Jeton renouvelé", nullptr);
        body["access_token"] = *renewed;
        send(response, 200, body);
    });
}

void TestServer::_list(const httplib::Request& request, httplib::Response& response)
{
    guarded(response, [&] {
        const Session session = _authorize(request);
        const Json body = bodyObject(request);
        const std::string table = knownTable(body);
        const SqlCondition condition = ConditionParser::parse(conditionText(body), "data");
        Json rows = Json::array();
        for (Json& row : m_store.list(table, session.tenant, condition, limitOf(body)))
            rows.push_back(std::move(row));
        send(response, 200, envelope("objects", true, "Liste des objets", std::move(rows)));
    });
}

void TestServer::_find(const httplib::Request& request, httplib::Response& response)
{
    guarded(response, [&] {
        const Session session = _authorize(request);
        const Json body = bodyObject(request);
        const std::string table = knownTable(body);
        const SqlCondition condition = ConditionParser::parse(conditionText(body), "data");
        const std::vector<Json> rows = m_store.list(table, session.tenant, condition, 1);
        if (rows.empty())
            send(response, 200, envelope("object", true, "Aucun objet", nullptr));
        else
            send(response, 200, envelope("object", true, "Objet trouvé", rows.front()));
    });
}

void TestServer::_save(const httplib::Request& request, httplib::Response& response)
{
    guarded(response, [&] {
        const Session session = _authorize(request);
        const Json body = bodyObject(request);
        const std::string table = knownTable(body);
        checkTenant(body, session);
        Json saved = m_store.save(table, session.tenant, body.value("object", Json()));
        send(response, 200, envelope("save", true, "Objet enregistré", std::move(saved)));
    });
}

void TestServer::_saveMany(const httplib::Request& request, httplib::Response& response)
{
    guarded(response, [&] {
        const Session session = _authorize(request);
        const Json body = bodyObject(request);
        const std::string table = knownTable(body);
        checkTenant(body, session);
        const auto rows = body.find("object");
        if (rows == body.end() || !rows->is_array())
            throw RequestError(400, "\"object\" doit être une liste");
        Json saved = Json::array();
        for (Json& row : m_store.saveAll(table, session.tenant, rows->get<std::vector<Json>>()))
            saved.push_back(std::move(row));
        send(response, 200, envelope("saveList", true, "Objets enregistrés", std::move(saved)));
    });
}

void TestServer::_delete(const httplib::Request& request, httplib::Response& response)
{
    guarded(response, [&] {
        const Session session = _authorize(request);
        const std::string table = request.matches[1];
        if (!isKnownTable(table))
            throw RequestError(400, "Table inconnue : " + table);
        std::int64_t id = 0;
        try {
            id = std::stoll(request.matches[2]);
        } catch (const std::exception&) {
            throw RequestError(400, "Identifiant invalide");
        }
        m_store.remove(table, session.tenant, id);
        send(response, 200, envelope("delete", true, "Objet supprimé", nullptr));
    });
}

void TestServer::_version(const httplib::Request&, httplib::Response& response)
{
    std::lock_guard lock(m_versionMutex);
    send(response, 200, envelope("version", true, "Dernière version", m_version));
}

} // namespace testserver
