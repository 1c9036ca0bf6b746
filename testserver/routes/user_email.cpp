/*
 * Strips the surrounding blanks from a user's e-mail and login before they are stored or compared;
 * the case of the letters stays as it is.
 */
#include "user_email.h"

#include <array>

namespace testserver {

std::string trimmedEmail(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(blanks);
    // Without this test, a text of blanks alone would reach substr with npos.
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

void trimUserEmail(Json& row)
{
    if (!row.is_object())
        return;
    for (const char* key : std::array { "value", "key" }) {
        const auto found = row.find(key);
        if (found != row.end() && found->is_string())
            *found = trimmedEmail(found->get_ref<const std::string&>());
    }
}

} // namespace testserver
