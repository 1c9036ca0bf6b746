/*
 * Encodes bytes with OpenSSL into a text sized beforehand at four characters per started group of
 * three bytes.
 */
#include "demo_base64.h"

#include <openssl/evp.h>

namespace testserver {

std::string demoBase64(const std::string& bytes)
{
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    return text;
}

} // namespace testserver
