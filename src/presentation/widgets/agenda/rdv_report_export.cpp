/*
 * Exports the agenda's appointments between two days as a PDF or a workbook. The dialog collects
 * the days, columns and format, and its request starts a coroutine that fetches the appointments,
 * builds the bytes and has them written to a file. Both formats are made from the same report
 * table. A written file is announced in a snack bar whose action opens it.
 */
#include "presentation/widgets/agenda/rdv_report_export.h"

#include "data/models/user.h"
#include "data/platform/toast_host.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/selected_professional_id_notifier.h"
#include "data/providers/signed_in_session.h"
#include "data/services/agenda_api_service.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/widgets/agenda/rdv_report_columns.h"
#include "presentation/widgets/shared/report_file.h"
#include "presentation/widgets/shared/report_pdf.h"
#include "presentation/widgets/shared/report_workbook.h"
#include "utils/helper.h"

#include <QWidget>

namespace {
QString dayText(const QDate& day)
{
    return Helper::getStringFromDatetime(QDateTime(day, QTime(0, 0)));
}

// Opens the written file; a file that the system cannot open is told in a red toast.
QCoro::Task<> openWritten(QString path)
{
    // The task runs detached, with no caller awaiting its result, so a failure is logged and shown
    // here.
    try {
        co_await Helper::openFile(path);
    } catch (const std::exception& error) {
        AppLogger::warning(exceptionText(error));
        Helper::showToaster(
            ToasterColor::red, QStringLiteral("Impossible d'ouvrir le fichier : ") + path);
    }
}
} // namespace

// The view is also the QObject parent, so the exporter is destroyed with it. The clock is the
// system's until setClock replaces it.
RdvReportExport::RdvReportExport(AppContainer* container, QWidget* view)
    : QObject(view)
    , m_container(container)
    , m_view(view)
    , m_clock(&QDateTime::currentDateTime)
{ }

void RdvReportExport::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void RdvReportExport::_showPrintExportDialog(QDate firstDay, QDate lastDay)
{
    // The dialog's callback holds a guarded pointer, so a request that comes after the exporter is
    // gone does nothing.
    const QPointer<RdvReportExport> self(this);
    const ReportExportDialog::Setup setup { QStringLiteral("Rapport de RDV"),
        QStringLiteral("Cochez les colonnes et glissez l'icône de droite pour l'ordre :"),
        RdvReportColumns::all(), QDateTime(firstDay, QTime(0, 0)),
        QDateTime(lastDay, QTime(0, 0)) };
    auto* dialog = new ReportExportDialog(
        setup,
        [self](ReportExportDialog::Request request) -> QCoro::Task<> {
            if (self)
                co_await self->_handleExport(std::move(request));
        },
        m_view);
    // Closing frees the dialog, and each call builds a new one.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    openDialog(dialog);
    emit dialogOpened(dialog);
}

// For a PDF the name is "Export_Agenda_", the day, "_", the format word and ".pdf"; another format
// ends in ".xlsx".
QString RdvReportExport::fileName(QDate today, ReportExportDialog::Format format)
{
    return QStringLiteral("Export_Agenda_") + dayText(today) + QLatin1Char('_')
        + ReportExportDialog::formatWord(format)
        + (format == ReportExportDialog::Format::pdf ? QStringLiteral(".pdf")
                                                     : QStringLiteral(".xlsx"));
}

QCoro::Task<> RdvReportExport::_handleExport(ReportExportDialog::Request request)
{
    // Copied to a local so that nothing after the first wait reads a member: the exporter may be
    // destroyed while the file is being made.
    AppContainer* container = m_container;
    const QString word = ReportExportDialog::formatWord(request.format);
    // Read once, so the file name and the generated line carry the same moment even when the fetch
    // runs past midnight.
    const QDateTime now = m_clock();
    const int professional = container->agenda()->selectedProfessionalIdProvider()->state();
    // The builder captures values and not `this`, which is why the two generators it calls have to
    // be static. The professional is the one selected when the export started, even if the
    // selection changes during the fetch.
    ReportFile::Builder build
        = [container, request, now, professional]() -> QCoro::Task<QByteArray> {
        QString first = Helper::getStringFromDatetime(request.firstDay);
        QString last = Helper::getStringFromDatetime(request.lastDay);
        const AgendaRdvsResponse reply
            = co_await container->agenda()->agendaApiService()->fetchDayOrWeekRdvs(
                std::move(first), std::move(last), professional);
        const QString line = ReportTable::generatedLine(
            now, container->signedInSession()->connectedUser().getFullname());
        co_return request.format == ReportExportDialog::Format::pdf
            ? _generatePdf(request.firstDay.date(), request.lastDay.date(), reply.lstRdv,
                request.columns, line)
            : _generateExcel(reply.lstRdv, request.columns, line);
    };
    QString name = fileName(now.date(), request.format);
    const std::optional<QString> path
        = co_await ReportFile::write(container, word, std::move(name), std::move(build));
    // Without a path there is no file to announce, so the export ends here without a message of
    // its own.
    if (!path)
        co_return;
    // The action may run long after this coroutine has ended, so it owns a copy of the path.
    const QString written = *path;
    Helper::showSnackBar(ToasterColor::blue,
        word + QStringLiteral(" généré avec succès dans vos documents"), 8,
        QStringLiteral("OUVRIR"),
        [written] { runDetached(openWritten(written), QStringLiteral("Ouverture du rapport")); });
}

QByteArray RdvReportExport::_generatePdf(QDate firstDay, QDate lastDay, const QList<Rdv>& rdvs,
    const QStringList& columns, const QString& generatedLine)
{
    return ReportPdf::write(QStringLiteral("Agenda du ") + dayText(firstDay)
            + QStringLiteral(" au ") + dayText(lastDay),
        ReportPdf::HeadingStyle::title, RdvReportColumns::table(rdvs, columns, generatedLine));
}

// Unlike the PDF, the workbook gets no heading with the days, only the table and its closing line.
QByteArray RdvReportExport::_generateExcel(
    const QList<Rdv>& rdvs, const QStringList& columns, const QString& generatedLine)
{
    return ReportWorkbook::write(RdvReportColumns::table(rdvs, columns, generatedLine));
}
