#pragma once

#include "json_reading.h"

#include <string>
#include <string_view>

namespace testserver {

// A user's e-mail as it is kept and looked up: without the blanks (spaces, tabs, line ends)
// around it, so that " claire@demo.local " is claire@demo.local, at sign-in and for the rule
// that an e-mail names one user of a tenant.
std::string trimmedEmail(std::string_view text);

// Trims the e-mail ("value") and the login ("key") of a user row, where they are texts.
void trimUserEmail(Json& row);

} // namespace testserver
