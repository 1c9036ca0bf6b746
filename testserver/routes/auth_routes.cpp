#include "account_dates.h"
#include "local_clock.h"
#include "login_hours.h"
#include "request_error.h"
#include "route_registry.h"
#include "route_support.h"
#include "routes.h"
#include "server_context.h"
#include "user_email.h"

#include <httplib.h>

#include <chrono>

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

// The tenant's user who signs in with `email` (whatever the case of its letters and the blanks
// around the stored one) and the enciphered password `sealed`; none when no such user is in use.
// The tenant's own users only: a shared row is nobody's account.
std::optional<Json> accountOf(ServerContext& context, std::int64_t tenant, const std::string& email,
    const std::string& sealed)
{
    const SqlCondition sameEmail {
        "lower(trim(json_extract(data, '$.value'), char(32, 9, 10, 13, 12, 11))) = lower(?)",
        { email }, {}, {}
    };
    for (Json& user : context.store.list("person.user", tenant, sameEmail, std::nullopt)) {
        if (integerOr(user, "id_client", 0) == tenant && textEquals(user, "password", sealed)
            && integerOr(user, "is_deleted", 0) != 1)
            return std::move(user);
    }
    return std::nullopt;
}

void login(ServerContext& context, const httplib::Request& request, httplib::Response& response)
{
    const Json body = bodyObject(request);
    const std::string email = trimmedEmail(requiredText(body, "value"));
    const std::string password = requiredText(body, "password");
    const std::string client = requiredText(body, "client");
    // Failures are counted per account and per address: a stranger's guesses do not lock the
    // account holder out.
    const SignInThrottle::Attempt attempt { client, email, request.remote_addr };
    // While the account waits out its failures, not even the right password is looked at.
    if (const std::chrono::seconds wait = context.signIns.waitBefore(attempt); wait.count() > 0) {
        response.set_header("Retry-After", std::to_string(wait.count()));
        sendError(response, 429,
            "Trop de tentatives de connexion : réessayez dans " + std::to_string(wait.count())
                + " s");
        return;
    }
    // The tenant is the one that owns the client code; the user rows hold none.
    const std::optional<std::int64_t> tenant = context.store.tenantOfCode(client);
    const std::optional<Json> user = tenant && !password.empty()
        ? accountOf(context, *tenant, email, context.cipher.encipher(password))
        : std::nullopt;
    if (!user) {
        context.signIns.failed(attempt);
        sendError(response, 401, "Identifiants invalides");
        return;
    }
    context.signIns.succeeded(attempt);
    // The account's permitted days and hours hold here too: a refused user gets no token, and the
    // refusal's message is the one that the login window shows as it is.
    const auto now = std::chrono::system_clock::now();
    if (!accountOpenAt(*user, now)) {
        sendError(response, 403,
            "Compte inactif à cette date (hors de ses dates de début et de fin). \nVeuillez "
            "contacter votre administrateur.");
        return;
    }
    if (!loginPermittedAt(*user, now)) {
        sendError(response, 403,
            "Non autorisé à cette heure ou ce jour!. \nVeuillez contacter votre administrateur.");
        return;
    }
    const std::int64_t userId = integerOr(*user, "id", 0);
    const Json signedIn = context.store.save("person.user", *tenant,
        Json { { "id", userId }, { "last_connexion_date", localNowText() } });
    const std::string token = context.sessions.open(*tenant, userId);
    Json data { { "token", token }, { "entity", loginEntity(context, signedIn) } };
    send(response, 200, envelope("login", true, "Connexion réussie", std::move(data)));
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
