/*
 * Masks a copy of a JSON body by recursion, then writes it out as compact text.
 */
#include "data/services/logged_body.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

namespace {
constexpr std::array<std::string_view, 2> secretKeys { "password", "remember_token" };

bool isSecret(const std::string& key)
{
    for (const std::string_view secret : secretKeys) {
        // The whole key must match, case included.
        if (key == secret)
            return true;
    }
    return false;
}

void maskSecrets(Json& value)
{
    if (value.is_object()) {
        for (auto& [key, member] : value.items()) {
            // A secret's value is replaced whole, even an object or an array, without going into
            // it.
            if (isSecret(key))
                member = "***";
            else
                maskSecrets(member);
        }
    } else if (value.is_array()) {
        for (Json& element : value)
            maskSecrets(element);
    }
}
} // namespace

QString loggedBody(const Json& body)
{
    // The copy keeps the caller's body unmasked.
    Json shown = body;
    maskSecrets(shown);
    return toQString(shown.dump());
}
