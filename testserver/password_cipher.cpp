/*
 * Checks the key once, at construction, then enciphers each password with an OpenSSL context of
 * its own. Nothing varies between calls, so the same key and password give the same text.
 */
#include "password_cipher.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace testserver {

PasswordCipher::PasswordCipher(std::string key)
    : m_key(std::move(key))
{
    const bool ascii = std::all_of(
        m_key.begin(), m_key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // OpenSSL reads 16 bytes from the bare key pointer without being told a length, so a shorter
    // key must never get past here.
    if (m_key.size() != 16 || !ascii)
        throw std::invalid_argument("the password key must be exactly 16 ASCII characters");
}

std::string PasswordCipher::encipher(std::string_view password) const
{
    if (password.empty())
        return {};
    const auto* key = reinterpret_cast<const unsigned char*>(m_key.data());
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(
        EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // The padding adds 1 to 16 bytes; a 16-byte password fills 32.
    std::vector<unsigned char> sealed(password.size() + 16);
    int written = 0;
    int last = 0;
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key, key) != 1
        || EVP_EncryptUpdate(context.get(), sealed.data(), &written,
               reinterpret_cast<const unsigned char*>(password.data()),
               static_cast<int>(password.size()))
            != 1
        || EVP_EncryptFinal_ex(context.get(), sealed.data() + written, &last) != 1)
        throw std::runtime_error("password encryption failed");
    const int length = written + last;
    // Four characters for every three bytes begun: 16 bytes give 24. EVP_EncodeBlock also writes a
    // closing null, which falls on the string's own terminator.
    std::string base64(4 * ((length + 2) / 3), '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()), sealed.data(), length);
    return base64;
}

} // namespace testserver
