#include "data/services/settings_service.h"

#include "data/models/json_text.h"
#include "data/platform/user_folders.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/off_thread.h"
#include "data/services/owner_only.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <nlohmann/json.hpp>

namespace {
// The file's bytes; none when there is no file. Runs off the UI thread.
std::optional<QByteArray> readIfPresent(const QString& path)
{
    if (!QFile::exists(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppException(file.errorString());
    return file.readAll();
}

AppSettings settingsFromText(const QByteArray& text)
{
    return AppSettings::fromJson(
        JsonText::parse(std::string_view(text.constData(), static_cast<std::size_t>(text.size()))));
}

// Keeps the unreadable file beside itself, replacing an older copy.
void keepCorruptCopy(const QString& path)
{
    const QString copy = path + QStringLiteral(".corrupt");
    QFile::remove(copy);
    if (QFile::copy(path, copy) && QFile::setPermissions(copy, OwnerOnly::filePermissions))
        AppLogger::warning(QStringLiteral("Unreadable settings file kept as ") + copy);
    else
        AppLogger::error(QStringLiteral("Could not keep the unreadable settings file as ") + copy);
}
} // namespace

QCoro::Task<AppSettings> SettingsService::loadSettings()
{
    QString path;
    bool fileHasContent = false;
    try {
        path = co_await _localFile();
        // Off the UI thread: a stalled documents folder must leave the holder's load limit free
        // to give the defaults.
        // Made outside the co_await: GCC 12 destroys a temporary argument of an awaited call twice.
        QCoro::Task<std::optional<QByteArray>> reading
            = runOffThread([path] { return readIfPresent(path); });
        const std::optional<QByteArray> text = co_await std::move(reading);
        if (text) {
            fileHasContent = !text->isEmpty();
            if (fileHasContent) {
                AppSettings settings = settingsFromText(*text);
                if (!settings.resetKeys.isEmpty()) {
                    AppLogger::warning(
                        QStringLiteral("Unreadable settings reset to their defaults: ")
                        + settings.resetKeys.join(QStringLiteral(", ")));
                    keepCorruptCopy(path);
                }
                co_return settings;
            }
        }
        AppLogger::warning(QStringLiteral("Settings file not found. Creating default settings."));
        const AppSettings defaults;
        co_await saveLocalSettings(defaults);
        co_return defaults;
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Error loading settings: ") + exceptionText(error)
            + QStringLiteral(". Returning default settings."));
    }
    if (fileHasContent)
        keepCorruptCopy(path);
    co_return AppSettings();
}

QCoro::Task<> SettingsService::saveLocalSettings(AppSettings settings)
{
    const QString path = co_await _localFile();
    QSaveFile file(path);
    const QByteArray text = settings.toJsonText().toUtf8();
    // The file there first, for its owner only: the new text takes over its permissions.
    if (!OwnerOnly::prepareFile(path) || !file.open(QIODevice::WriteOnly)
        || file.write(text) != text.size() || !file.commit())
        throw AppException(QStringLiteral("écriture impossible de ") + path + QStringLiteral(" : ")
            + file.errorString());
    AppLogger::info(QStringLiteral("Settings saved successfully in file."));
}

QCoro::Task<QString> SettingsService::propertyFile()
{
    const QString documents = UserFolders::current().documentsFolder();
    if (documents.isEmpty())
        throw AppException(QStringLiteral("dossier Documents introuvable"));
    const QString folder = QDir(documents).filePath(QStringLiteral("AumiraOne"));
    // Off the UI thread: the documents folder may sit on a disk that stalls.
    // Made outside the co_await: GCC 12 destroys a temporary argument of an awaited call twice.
    QCoro::Task<bool> making = runOffThread([folder] { return OwnerOnly::makeFolder(folder); });
    const bool made = co_await std::move(making);
    if (!made)
        throw AppException(QStringLiteral("impossible de créer le dossier ") + folder);
    co_return QDir(folder).filePath(QStringLiteral("properties.json"));
}

QCoro::Task<QString> SettingsService::_localFile()
{
    const QString path = co_await propertyFile();
    AppLogger::info(QStringLiteral("Settings file path: ") + path);
    co_return path;
}
