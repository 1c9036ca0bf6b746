/*
 * Finds the password key in one of two sources and checks its form before handing it out. The
 * load() without arguments gathers the environment's value and the configuration folder; the other
 * applies the order of precedence and can be called with sources of one's own. The first key found
 * is final: if it fails the check, an AppException is thrown and no other source is tried.
 */
#include "utils/password_key.h"

#include "data/models/json_text.h"
#include "data/services/app_exception.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

QString installFilePath(const QString& folder)
{
    return QDir(folder).filePath(QString::fromLatin1(PasswordKey::installFileName));
}

// The member "passwordKey" of install.json; none when the file or the member is absent.
std::optional<QString> keyFromInstallFile(const QString& path)
{
    QFile file(path);
    // A missing file only means that there is no key here, while one that exists but cannot be
    // opened is an error.
    if (!file.exists())
        return std::nullopt;
    const auto unreadable = [&path] {
        return AppException(QStringLiteral("Fichier de configuration illisible : ") + path);
    };
    if (!file.open(QIODevice::ReadOnly))
        throw unreadable();
    const QByteArray bytes = file.readAll();
    const std::optional<Json> install = JsonText::tryParse(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!install || !install->is_object())
        throw unreadable();
    const auto member = install->find("passwordKey");
    // A null member counts as absent; a number or another type raises the error below.
    if (member == install->end() || member->is_null())
        return std::nullopt;
    if (!member->is_string())
        throw unreadable();
    return QString::fromStdString(member->get<std::string>());
}

QByteArray checked(const QString& key)
{
    const bool ascii
        = std::all_of(key.begin(), key.end(), [](QChar c) { return c.unicode() < 0x80; });
    // Helper::encryptPassword() passes the cipher a bare pointer, from which AES-128-CBC reads 16
    // bytes, so the length must be exact. With ASCII alone, 16 characters are also 16 bytes.
    if (key.size() != PasswordKey::length || !ascii)
        throw AppException(QStringLiteral("La clé de chiffrement des mots de passe doit compter "
                                          "exactement 16 caractères ASCII."));
    return key.toLatin1();
}

} // namespace

QByteArray PasswordKey::load()
{
    std::optional<QString> fromEnvironment;
    if (qEnvironmentVariableIsSet(environmentVariable))
        fromEnvironment = qEnvironmentVariable(environmentVariable);
    return load(fromEnvironment, configurationFolder());
}

QByteArray PasswordKey::load(
    const std::optional<QString>& environmentValue, const QString& configurationFolder)
{
    if (environmentValue && !environmentValue->isEmpty())
        return checked(*environmentValue);
    const QString path = installFilePath(configurationFolder);
    // Read only when the environment gave no key, so an unreadable install.json does no harm while
    // the variable holds one.
    if (const std::optional<QString> fromFile = keyFromInstallFile(path))
        return checked(*fromFile);
    throw AppException(QStringLiteral("Clé de chiffrement des mots de passe absente : "
                                      "définissez %1 ou « passwordKey » dans %2.")
                           .arg(QString::fromLatin1(environmentVariable), path));
}

QString PasswordKey::configurationFolder()
{
    // Qt answers this path even if the folder does not exist; the install file is then simply not
    // found.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}
