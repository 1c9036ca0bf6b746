/*
 * Produces a report's bytes through the given builder and saves them to the export path, with the
 * busy state raised meanwhile. The bytes are built before a path is asked for, so a failed build
 * leaves no file behind. The caller gets the path, or nothing once a red toast has told the error.
 */
#include "presentation/widgets/report/report_file.h"

#include "data/providers/busy_guard.h"
#include "data/services/app_exception.h"
#include "data/services/toast_host.h"
#include "utils/helper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ReportFile {

QCoro::Task<std::optional<QString>> write(
    SpinnerNotifier* spinner, QString formatWord, QString fileName, Builder build)
{
    BusyGuard busy(spinner, QStringLiteral("Génération du ") + formatWord + QStringLiteral("..."));
    try {
        const QByteArray bytes = co_await build();
        const QString path = co_await Helper::getExportPath(std::move(fileName));
        // The downloads folder of a fresh account may not exist yet.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // A short write counts as a failure, and the flush brings out errors that buffering would
        // otherwise hold back.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(bytes) != bytes.size() || !file.flush())
            throw AppException(file.errorString());
        co_return path;
    } catch (const std::exception& error) {
        // Lowered by hand so that the busy state has ended before the toast appears.
        busy.lower();
        Helper::showToaster(
            ToasterColor::red, QStringLiteral("Erreur lors de l'export : ") + exceptionText(error));
    }
    co_return std::nullopt;
}

} // namespace ReportFile
