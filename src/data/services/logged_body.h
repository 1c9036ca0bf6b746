#pragma once

#include "data/models/json.h"

#include <QString>

// The text of a request or reply body as it goes into the log: the value of every "password" and
// "remember_token" key, at any depth, is replaced by "***"; everything else is kept for support.
QString loggedBody(const Json& body);
