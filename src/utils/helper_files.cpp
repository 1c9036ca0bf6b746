#include "utils/helper.h"

#include "data/providers/app_container.h"
#include "data/providers/settings_notifier2.h"
#include "data/services/user_folders.h"
#include "utils/app_logger.h"
#include "utils/export_file_name.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The setting "myDocumentsFolder" of the root container's loaded settings; empty otherwise.
QString configuredExportFolder()
{
    AppContainer* container = appContainerRef();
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
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return QStringLiteral("ce chemin n'est pas un dossier");
    if (!info.exists() && !QDir().mkpath(folder))
        return QStringLiteral("impossible de créer le dossier");
    return {};
}
} // namespace

QCoro::Task<QString> Helper::getExportPath(QString fileName)
{
    QString folder = configuredExportFolder();
    if (!folder.isEmpty()) {
        const QString reason = unusableReason(folder);
        if (!reason.isEmpty()) {
            AppLogger::error(QStringLiteral("Dossier d'export personnalisé inaccessible (") + folder
                + QStringLiteral(") : ") + reason
                + QStringLiteral(". Fallback vers Téléchargements."));
            folder.clear();
        }
    }
    if (folder.isEmpty())
        folder = UserFolders::current().downloadsFolder();
    if (folder.isEmpty())
        folder = UserFolders::current().documentsFolder();
    co_return QDir(folder).filePath(safeExportFileName(fileName));
}
