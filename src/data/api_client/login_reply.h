#pragma once

#include "data/api_client/api_client_error.h"
#include "data/models/user.h"

#include <QString>

#include <optional>

// What the client reads of a reply to "/login": the bearer token and the signed-in account.
struct LoginReply
{
    QString token;
    // The account as "entity"."user" holds it, with its roles ("lstRoles") and, when "contact"
    // is present and not null, its person put in; none when "entity" has no "user" (or a null
    // one).
    std::optional<User> user;

    // A 200 reply whose body is an object with a "data" member holding both "token" and
    // "entity"; none for any other completed reply. Throws JsonTypeError when those members have
    // other types than expected ("data" or "entity" not an object, "token" not a text) or the
    // account does not read.
    static std::optional<LoginReply> read(const ApiClientReply& reply);
};
