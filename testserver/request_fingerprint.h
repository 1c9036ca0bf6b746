#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace testserver {

// What a write asked, as a fixed-length text: the SHA-256 (in hexadecimal) of the session's user,
// the method, the path and the SHA-256 of the body, byte for byte. Two requests have the same
// fingerprint only when they ask the same thing of the same user.
std::string requestFingerprint(
    std::int64_t userId, std::string_view method, std::string_view path, std::string_view body);

} // namespace testserver
