#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <string>

// The settings that a user's home holds after a sign-in to the demo tenant on the server at
// `baseUrl`: what a benchmark's run finds at start, as the user's own run would.
inline bool writeUserSettings(const QString& home, const std::string& baseUrl)
{
    const QString folder = home + QStringLiteral("/Documents/AumiraOne");
    QDir().mkpath(folder);
    QFile settings(folder + QStringLiteral("/properties.json"));
    if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    settings.write(QStringLiteral(R"({"api.baseUrl":"%1","login.codeClient":"DEMO",)"
                                  R"("login.email":"admin@demo.local"})")
                       .arg(QString::fromStdString(baseUrl))
                       .toUtf8());
    return true;
}
