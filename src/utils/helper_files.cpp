/*
 * Finds the folders for exported and picked files, opens files with the system and loads picked
 * images. The export path comes from a chain of candidates: the configured folder, then downloads,
 * then documents, where the first usable one wins and each refusal is logged. Picking an image
 * falls back in the same spirit, from the shrunk bytes to the original ones.
 */
#include "utils/helper.h"

#include "data/platform/file_opener.h"
#include "data/platform/file_picker.h"
#include "data/platform/user_folders.h"
#include "data/providers/app_container.h"
#include "data/providers/settings_notifier2.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "utils/export_file_name.h"
#include "utils/image_optimizer.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The setting "myDocumentsFolder" of `container`'s loaded settings; empty otherwise.
QString configuredExportFolder(AppContainer* container)
{
    // A missing container, settings without a value and an unset folder all have to look alike to
    // the callers, which test only for an empty text.
    if (!container)
        return {};
    const AsyncValue<SettingsState2>& settings = container->appSettingsProvider()->state();
    if (!settings.hasValue())
        return {};
    return settings.value().appSettings.get(QStringLiteral("myDocumentsFolder"));
}

// Why `folder` cannot serve as the export folder after trying to create it; empty when it can.
QString unusableReason(const QString& folder)
{
    // Checking has a side effect: a missing folder is created with its parents, so call this only
    // for a folder about to be used.
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return QStringLiteral("ce chemin n'est pas un dossier");
    if (!info.exists() && !QDir().mkpath(folder))
        return QStringLiteral("impossible de créer le dossier");
    return {};
}

// A size in kilobytes with one decimal, for the log.
QString kiloBytes(qsizetype bytes)
{
    // 1536 bytes give "1.5".
    return QString::number(static_cast<double>(bytes) / 1024.0, 'f', 1);
}
} // namespace

QCoro::Task<QString> Helper::getExportPath(QString fileName)
{
    return getExportPathOf(appContainerRef(), std::move(fileName));
}

QCoro::Task<QString> Helper::getExportPathOf(AppContainer* container, QString fileName)
{
    QString folder = configuredExportFolder(container);
    if (!folder.isEmpty()) {
        const QString reason = unusableReason(folder);
        if (!reason.isEmpty()) {
            AppLogger::error(QStringLiteral("Dossier d'export personnalisé inaccessible (") + folder
                + QStringLiteral(") : ") + reason
                + QStringLiteral(". Fallback vers Téléchargements."));
            // An empty folder is the signal for the loop below to try the fallbacks.
            folder.clear();
        }
    }
    // The fallbacks are created when missing too (a fresh account may have no downloads folder
    // yet); the documents folder is the last resort, usable or not.
    const UserFolders& folders = UserFolders::current();
    for (const QString& fallback : { folders.downloadsFolder(), folders.documentsFolder() }) {
        // Stops before the next candidate is checked, so no fallback folder is created once a
        // folder is settled.
        if (!folder.isEmpty())
            break;
        if (fallback.isEmpty())
            continue;
        const QString reason = unusableReason(fallback);
        if (reason.isEmpty())
            folder = fallback;
        else
            AppLogger::error(QStringLiteral("Dossier d'export inaccessible (") + fallback
                + QStringLiteral(") : ") + reason);
    }
    // Reached when every candidate was refused; the path is still built, and writing to it may
    // fail at the caller.
    if (folder.isEmpty())
        folder = folders.documentsFolder();
    co_return QDir(folder).filePath(safeExportFileName(fileName));
}

QString Helper::filePickerFolderOf(AppContainer* container)
{
    const QString configured = configuredExportFolder(container);
    // Only looks, unlike the export path: a configured folder that does not exist is not created
    // for the picker.
    if (!configured.isEmpty() && QFileInfo(configured).isDir())
        return configured;
    return UserFolders::current().documentsFolder();
}

QCoro::Task<> Helper::openFile(QString path)
{
    FileOpener* opener = FileOpener::instance();
    // A missing opener and a refusal by the system end in the same exception, which reaches the
    // caller when it awaits the task.
    if (!opener || !opener->openFile(path))
        throw AppException(QStringLiteral("Impossible d'ouvrir le fichier : ") + path);
    co_return;
}

QCoro::Task<std::optional<QByteArray>> Helper::pickImage()
{
    FilePicker* picker = FilePicker::instance();
    if (!picker)
        co_return std::nullopt;
    // Awaited outside the try block, so a failure of the picker itself goes on to the caller; only
    // trouble while shrinking is absorbed.
    const std::optional<PickedFile> picked = co_await picker->pickFile(FilePicker::Kind::image);
    if (!picked || picked->content.isEmpty())
        co_return std::nullopt;
    // Refers into `picked`, which lives in the coroutine until it returns, so the original bytes
    // are still there for the catch block.
    const QByteArray& content = picked->content;
    try {
        const std::optional<QByteArray> jpeg = ImageOptimizer::optimize(content);
        // No result from the optimizer is not an error: the picked bytes are answered as they are,
        // without a log line.
        if (!jpeg)
            co_return content;
        AppLogger::info(QStringLiteral("📸 Optimisation Image : ") + kiloBytes(content.size())
            + QStringLiteral(" KB -> ") + kiloBytes(jpeg->size()) + QStringLiteral(" KB"));
        co_return *jpeg;
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("❌ Erreur lors de l'optimisation de l'image : ")
            + QString::fromUtf8(error.what()));
        co_return content;
    }
}
