#include "login_hours.h"
#include "request_error.h"
#include "route_registry.h"
#include "route_support.h"
#include "routes.h"
#include "server_context.h"

#include <httplib.h>

namespace testserver {
namespace {

// The signed-in user without its secrets, with its roles, and the person behind it.
Json loginEntity(ServerContext& context, const Json& user)
{
    const std::int64_t tenant = integerOr(user, "id_client", 0);
    Json shown = withoutSecrets(user);
    shown["lstRoles"] = rolesOf(context, user);
    Json contact = nullptr;
    if (const std::int64_t idContact = integerOr(user, "id_contact", 0); idContact > 0) {
        const auto found
            = context.store.list("person.contact", tenant, keyEquals("id", idContact), 1);
        if (!found.empty())
            contact = found.front();
    }
    return Json { { "user", std::move(shown) }, { "contact", std::move(contact) } };
}

void login(ServerContext& context, const httplib::Request& request, httplib::Response& response)
{
    const Json body = bodyObject(request);
    const std::string email = requiredText(body, "value");
    const std::string password = requiredText(body, "password");
    const std::string client = requiredText(body, "client");
    // While the account waits out its failures, not even the right password is looked at.
    if (const std::chrono::seconds wait = context.signIns.waitBefore(client, email);
        wait.count() > 0) {
        response.set_header("Retry-After", std::to_string(wait.count()));
        sendError(response, 429,
            "Trop de tentatives de connexion : réessayez dans " + std::to_string(wait.count())
                + " s");
        return;
    }
    const std::string sealed = context.cipher.encipher(password);
    for (const Json& user : context.store.list("person.user", std::nullopt, {}, std::nullopt)) {
        if (password.empty() || !textEquals(user, "value", email)
            || !textEquals(user, "client", client) || !textEquals(user, "password", sealed)
            || integerOr(user, "is_deleted", 0) == 1)
            continue;
        context.signIns.succeeded(client, email);
        // The account's permitted days and hours hold here too: a refused user gets no token.
        if (!loginPermittedAt(user, std::chrono::system_clock::now())) {
            sendError(response, 403, "Non autorisé à cette heure ou ce jour");
            return;
        }
        const std::string token
            = context.sessions.open(integerOr(user, "id_client", 0), integerOr(user, "id", 0));
        Json data { { "token", token }, { "entity", loginEntity(context, user) } };
        send(response, 200, envelope("login", true, "Connexion réussie", std::move(data)));
        return;
    }
    context.signIns.failed(client, email);
    sendError(response, 401, "Identifiants invalides");
}

void refresh(ServerContext& context, const httplib::Request& request, httplib::Response& response)
{
    const std::optional<std::string> renewed = context.sessions.renew(bearerToken(request));
    if (!renewed)
        throw RequestError(401, "Jeton absent ou invalide");
    Json body = envelope("refresh", true, "Jeton renouvelé", nullptr);
    body["access_token"] = *renewed;
    send(response, 200, body);
}

} // namespace

void registerAuthRoutes(RouteRegistry& routes)
{
    routes.post("/login", login);
    routes.post("/auth/refresh", refresh);
}

} // namespace testserver
