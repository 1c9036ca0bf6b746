/*
 * Checks addresses and picks the one to hand over, falling back from the published value to the
 * given default, then to the built-in one.
 */
#include "data/services/installer_address.h"

#include <QUrl>

QString InstallerAddress::defaultSettingKey()
{
    return QStringLiteral("update.defaultInstallerUrl");
}

QString InstallerAddress::builtInDefault()
{
    return QStringLiteral("https://www.aumiraone.com/download/AumiraOne_Setup.exe");
}

bool InstallerAddress::isHttps(const QString& address)
{
    if (!address.startsWith(QLatin1String("https://")))
        return false;
    // Refused before parsing, so the outcome does not hang on how QUrl treats blanks and control
    // characters.
    for (const QChar character : address) {
        if (character.isSpace() || character.category() == QChar::Other_Control)
            return false;
    }
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

QString InstallerAddress::choose(const std::optional<QString>& value, const QString& defaultAddress)
{
    QString chosen = builtInDefault();
    if (value && isHttps(*value))
        chosen = *value;
    else if (isHttps(defaultAddress))
        chosen = defaultAddress;
    if (chosen.endsWith(QLatin1String(".msix")))
        chosen.prepend(QStringLiteral("ms-appinstaller:?source="));
    return chosen;
}
