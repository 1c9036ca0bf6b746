#pragma once

#include <QString>

#include <optional>

// Which address the update hands to the system: only an https address leaves the program, so a
// published value that is anything else (another scheme, a bare path, an empty text) gives way to
// the default installer address. An address ending in ".msix" goes to the package installer, as
// "ms-appinstaller:?source=" followed by it.
class InstallerAddress
{
public:
    InstallerAddress() = delete;

    // The setting that names the default installer address, and its built-in value.
    static QString defaultSettingKey();
    static QString builtInDefault();

    // True for a well-formed absolute address that begins with "https://" (letter case counts)
    // and names a host.
    static bool isHttps(const QString& address);
    // The address to hand over for the published `value`: `value` when it is https, else
    // `defaultAddress` when that is https, else the built-in default; then the ".msix" rule.
    static QString choose(const std::optional<QString>& value, const QString& defaultAddress);
};
