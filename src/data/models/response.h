#pragma once

#include "data/models/json.h"

#include <optional>

// The envelope holds a JSON value, so it needs the full JSON header (api_service.h declares
// Response only).
#include <nlohmann/json.hpp>

// The reply envelope of the generic server calls: {"type", "success", "message", "data"}.
class Response
{
public:
    Response() = default;
    Response(bool success, std::optional<Json> data);

    // Requires "type" (text), "success" (boolean) and "message" (text), checked in that order;
    // throws JsonTypeError otherwise. "data" is kept as it is; an absent "data" gives none.
    static Response fromJson(const Json& json);
    // The answer of a save that failed.
    static Response failure();

    bool success = false;
    std::optional<Json> data;
};
