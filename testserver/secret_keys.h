#pragma once

#include <array>

namespace testserver {

// Keys that the store keeps but the server never answers, nor lets a condition or an order name.
inline constexpr std::array<const char*, 2> secretKeys { "password", "remember_token" };

} // namespace testserver
