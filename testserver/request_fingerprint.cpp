#include "request_fingerprint.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace testserver {
namespace {

// The SHA-256 of `bytes` in lowercase hexadecimal.
std::string sha256Hex(std::string_view bytes)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest {};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * length);
    for (unsigned int index = 0; index < length; ++index) {
        hex.push_back(hexDigits[digest[index] >> 4]);
        hex.push_back(hexDigits[digest[index] & 0x0F]);
    }
    return hex;
}

} // namespace

std::string requestFingerprint(
    std::int64_t userId, std::string_view method, std::string_view path, std::string_view body)
{
    // Each part on a line of its own: the user and the method hold no line break and the body's
    // digest has a fixed length, so two different requests never give the same text.
    std::string asked = std::to_string(userId);
    asked.append("\n").append(method).append("\n").append(path).append("\n");
    asked.append(sha256Hex(body));
    return sha256Hex(asked);
}

} // namespace testserver
