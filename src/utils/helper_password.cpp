#include "utils/helper.h"

#include "data/services/app_exception.h"
#include "utils/password_key.h"
#include "utils/runtime_library.h"

#include <openssl/evp.h>
#include <openssl/opensslv.h>

#include <memory>
#include <optional>

namespace {
// The cipher functions of the crypto library, loaded with the first password enciphered (in the
// users' administration), so that the program starts without the library.
struct CipherFunctions
{
    decltype(&EVP_CIPHER_CTX_new) newContext = nullptr;
    decltype(&EVP_CIPHER_CTX_free) freeContext = nullptr;
    decltype(&EVP_aes_128_cbc) aes128Cbc = nullptr;
    decltype(&EVP_EncryptInit_ex) encryptInit = nullptr;
    decltype(&EVP_EncryptUpdate) encryptUpdate = nullptr;
    decltype(&EVP_EncryptFinal_ex) encryptFinal = nullptr;
};

// Null when the library cannot be loaded; the reason is logged once.
const CipherFunctions* cipherFunctions()
{
    // The ABI of the OpenSSL version the program is built against.
    static const std::optional<CipherFunctions> loaded = RuntimeLibrary::load<CipherFunctions>(
        QStringLiteral("crypto"), QString::number(OPENSSL_VERSION_MAJOR),
        QStringLiteral("Bibliothèque de chiffrement indisponible"),
        [](RuntimeLibrary& library, CipherFunctions& functions) {
            library.resolve("EVP_CIPHER_CTX_new", functions.newContext);
            library.resolve("EVP_CIPHER_CTX_free", functions.freeContext);
            library.resolve("EVP_aes_128_cbc", functions.aes128Cbc);
            library.resolve("EVP_EncryptInit_ex", functions.encryptInit);
            library.resolve("EVP_EncryptUpdate", functions.encryptUpdate);
            library.resolve("EVP_EncryptFinal_ex", functions.encryptFinal);
        });
    return loaded ? &*loaded : nullptr;
}

} // namespace

QString Helper::encryptPassword(const QString& password)
{
    if (password.isEmpty())
        return {};
    const CipherFunctions* cipher = cipherFunctions();
    if (!cipher)
        throw AppException(QStringLiteral("Échec du chiffrement du mot de passe."));
    const QByteArray key = PasswordKey::load();
    const QByteArray plain = password.toUtf8();
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.constData());
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(
        cipher->newContext(), cipher->freeContext);
    QByteArray sealed(plain.size() + PasswordKey::length, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    int written = 0;
    int last = 0;
    // The key's 16 bytes serve as key and as initialisation vector alike, as the server expects.
    if (!context
        || cipher->encryptInit(context.get(), cipher->aes128Cbc(), nullptr, keyBytes, keyBytes) != 1
        || cipher->encryptUpdate(context.get(), out, &written,
               reinterpret_cast<const unsigned char*>(plain.constData()),
               static_cast<int>(plain.size()))
            != 1
        || cipher->encryptFinal(context.get(), out + written, &last) != 1)
        throw AppException(QStringLiteral("Échec du chiffrement du mot de passe."));
    sealed.resize(written + last);
    return QString::fromLatin1(sealed.toBase64());
}
