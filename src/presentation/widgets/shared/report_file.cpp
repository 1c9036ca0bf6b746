/*
 * Builds a report's bytes under the spinner, writes them to the export path and answers that path.
 * Failures thrown as std::exception on the way, those of the builder included, end in one catch
 * that tells the user and leads to the empty answer.
 */
#include "presentation/widgets/shared/report_file.h"

#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/busy_guard.h"
#include "data/services/app_exception.h"
#include "utils/helper.h"

#include <QFile>
#include <QPointer>

namespace ReportFile {

QCoro::Task<std::optional<QString>> write(
    AppContainer* container, QString formatWord, QString fileName, Builder build)
{
    // The settings are read after the build; without the container, the user's folders serve.
    const QPointer<AppContainer> settings(container);
    // `container` must not be null here; after the first wait it is reached only through the
    // QPointer.
    BusyGuard busy(container->spinnerNotifierProvider(),
        QStringLiteral("Génération du ") + formatWord + QStringLiteral("..."));
    try {
        const QByteArray bytes = co_await build();
        const QString path = co_await Helper::getExportPathOf(settings.data(), std::move(fileName));
        QFile file(path);
        // write may only fill a buffer, so flush is checked too: a full disk may show only there.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(bytes) != bytes.size() || !file.flush())
            throw AppException(QStringLiteral("le fichier n'a pas pu être écrit : ") + path
                + QStringLiteral(" (") + file.errorString() + QLatin1Char(')'));
        co_return path;
    } catch (const std::exception& error) {
        // Lowered by hand so that the spinner is gone before the toast appears.
        busy.lower();
        Helper::showToaster(
            ToasterColor::red, QStringLiteral("Erreur lors de l'export : ") + exceptionText(error));
    }
    co_return std::nullopt;
}

} // namespace ReportFile
