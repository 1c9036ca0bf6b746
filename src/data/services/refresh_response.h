#pragma once

#include <QString>

#include <optional>

// The result of a token renewal: whether the server accepted it, and the new access token when
// the reply carried one.
class RefreshResponse
{
public:
    bool success = false;
    std::optional<QString> accessToken;
};
