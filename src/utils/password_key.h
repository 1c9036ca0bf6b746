#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The installation's password key: 16 ASCII characters, the key and the initialisation vector
// with which typed passwords are enciphered before they are saved. It must be the server's key.
// It comes from the environment variable AUMIRA_PASSWORD_KEY, else from the member
// "passwordKey" of install.json in the application's configuration folder; there is no built-in
// value, it is not a user preference, and it is never logged.
class PasswordKey
{
public:
    static constexpr const char* environmentVariable = "AUMIRA_PASSWORD_KEY";
    static constexpr const char* installFileName = "install.json";
    static constexpr int length = 16;

    PasswordKey() = delete;

    // The key of this installation. Throws AppException with a message for the administrator
    // when it is missing, when install.json cannot be read, or when it is not 16 ASCII
    // characters.
    static QByteArray load();
    // The same from the given sources: the environment's value (none or empty when unset) wins
    // over install.json in `configurationFolder`.
    static QByteArray load(
        const std::optional<QString>& environmentValue, const QString& configurationFolder);

    // The application's configuration folder, where install.json lives.
    static QString configurationFolder();
};
