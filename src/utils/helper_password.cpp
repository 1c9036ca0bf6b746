#include "utils/helper.h"

#include "data/services/app_exception.h"
#include "utils/password_key.h"

#include <openssl/evp.h>

#include <memory>

QString Helper::encryptPassword(const QString& password)
{
    if (password.isEmpty())
        return {};
    const QByteArray key = PasswordKey::load();
    const QByteArray plain = password.toUtf8();
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.constData());
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(
        EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray sealed(plain.size() + PasswordKey::length, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    int written = 0;
    int last = 0;
    // The key's 16 bytes serve as key and as initialisation vector alike, as the server expects.
    if (!context
        || EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, keyBytes, keyBytes) != 1
        || EVP_EncryptUpdate(context.get(), out, &written,
               reinterpret_cast<const unsigned char*>(plain.constData()),
               static_cast<int>(plain.size()))
            != 1
        || EVP_EncryptFinal_ex(context.get(), out + written, &last) != 1)
        throw AppException(QStringLiteral("Échec du chiffrement du mot de passe."));
    sealed.resize(written + last);
    return QString::fromLatin1(sealed.toBase64());
}
