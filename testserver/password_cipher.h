#pragma once

#include <string>
#include <string_view>

namespace testserver {

// The cipher with which user rows store their passwords: AES-128 in CBC mode with PKCS#7
// padding, the 16 bytes of the configured key serving as key and initialisation vector, the
// result in standard Base64. The key is configuration (command line or environment), never
// built in.
class PasswordCipher
{
public:
    // Throws std::invalid_argument unless `key` is exactly 16 ASCII characters.
    explicit PasswordCipher(std::string key);

    // The Base64 text of the enciphered UTF-8 bytes; the empty text for an empty password.
    std::string encipher(std::string_view password) const;

private:
    std::string m_key;
};

} // namespace testserver
