/*
 * Reads the bearer token and the account out of a login answer. The first checks return none when
 * the answer does not have the shape of a login; once "token" and "entity" are both present, a
 * wrong type throws instead.
 */
#include "data/api_client/login_reply.h"

#include "data/models/read_errors.h"

#include <nlohmann/json.hpp>

namespace {
// Callers check that the key exists first, since at() throws the JSON library's own exception for
// a missing one. The reference returned points into `parent`.
const Json& objectMember(const Json& parent, const char* key)
{
    const Json& member = parent.at(key);
    if (!member.is_object())
        throw JsonTypeError(std::string("\"") + key + "\" n'est pas un objet");
    return member;
}
} // namespace

std::optional<LoginReply> LoginReply::read(const ApiClientReply& reply)
{
    if (reply.statusCode != 200 || !reply.data.is_object() || !reply.data.contains("data"))
        return std::nullopt;
    const Json& data = objectMember(reply.data, "data");
    if (!data.contains("token") || !data.contains("entity"))
        return std::nullopt;
    const Json& token = data.at("token");
    if (!token.is_string())
        throw JsonTypeError("\"token\" n'est pas un texte");
    const Json& entity = objectMember(data, "entity");

    LoginReply read { QString::fromStdString(token.get<std::string>()), std::nullopt };
    if (!entity.contains("user") || entity.at("user").is_null())
        return read;
    const User user = User::fromJson(entity.at("user"));
    std::optional<Contact> contact;
    if (const auto found = entity.find("contact"); found != entity.end() && !found->is_null())
        contact = Contact::fromJson(*found);
    // The contact sits beside "user" in "entity", so it is joined here; the roles are handed on as
    // read.
    read.user = user.copyWith(contact, user.lstRoles);
    return read;
}
