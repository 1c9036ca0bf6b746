#pragma once

#include "data/models/rdv.h"
#include "presentation/widgets/shared/report_export_dialog.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>

class AppContainer;
class QWidget;

// The appointment report of the month calendar: the dialog "Rapport de RDV" over a range of
// days, then the appointments of the professional whose agenda is shown, written as a PDF or a
// workbook into the export folder and offered with "OUVRIR".
class RdvReportExport : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // `view` is the widget the dialog opens over; it owns the export.
    RdvReportExport(AppContainer* container, QWidget* view);

    // The clock of the file name and of the generation line; tests set a fixed one.
    void setClock(Clock clock);

    // Opens the dialog on the range from `firstDay` to `lastDay`; returns at once.
    void _showPrintExportDialog(QDate firstDay, QDate lastDay);
    // Reads the range's appointments (every one the server answers, deleted ones too, in its
    // order), writes them in the chosen format into "Export_Agenda_<today>_<PDF|Excel>" of the
    // export folder, replacing a file of that name, and offers to open it. Never fails: a failure
    // shows "Erreur lors de l'export : " and its text.
    QCoro::Task<> _handleExport(ReportExportDialog::Request request);
    // The PDF report: the title of the range, the table of the columns, the generation line.
    static QByteArray _generatePdf(QDate firstDay, QDate lastDay, const QList<Rdv>& rdvs,
        const QStringList& columns, const QString& generatedLine);
    // The workbook: the headings in bold on grey, one row per appointment, an empty row and the
    // generation line. Throws AppException when it cannot be written.
    static QByteArray _generateExcel(
        const QList<Rdv>& rdvs, const QStringList& columns, const QString& generatedLine);

    // "Export_Agenda_<yyyy-MM-dd>_<PDF|Excel>.<pdf|xlsx>".
    static QString fileName(QDate today, ReportExportDialog::Format format);

    ReportExportDialog* currentDialog() const { return m_dialog; }

signals:
    void dialogOpened(ReportExportDialog* dialog);

private:
    AppContainer* m_container;
    QPointer<QWidget> m_view;
    Clock m_clock;
    QPointer<ReportExportDialog> m_dialog;
};
