#pragma once

#include "data/models/json.h"

#include <optional>

// The id of the row that a save created, read from the reply's "data": the "id" of the first
// element of a list, the "id" of an object, or the integer itself. None when that is not a whole
// number above 0.
std::optional<int> savedIdFromReply(const std::optional<Json>& data);
