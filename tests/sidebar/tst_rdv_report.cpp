/*
 * Exports appointments to a workbook and a PDF and compares the files, read back, with the rows
 * put in the test server. For each test init() builds a new fixture, waits until professional 40
 * is selected and creates a report with a fixed clock; cleanup() takes them down. The export tests
 * seed five appointments and call the export directly, while the dialog test goes through the
 * sidebar's calendar and that calendar's own report. Days are given as offsets from 15 June 2030,
 * so -5 to -4 means 10 to 11 June.
 */
#include "await_task.h"
#include "export_readers.h"
#include "sidebar_fixture.h"
#include "test_registry.h"

#include "data/providers/agenda_providers.h"
#include "data/providers/selected_professional_id_notifier.h"
#include "data/providers/spinner_notifier.h"
#include "presentation/widgets/agenda/agenda_calendar.h"
#include "presentation/widgets/agenda/rdv_report_export.h"
#include "presentation/widgets/left_sidebar_content.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

using Format = ReportExportDialog::Format;

namespace {
// The contact id that user "julie" carries and that appears in the request path as `prof/40`.
constexpr int professional = 40;

// The columns after "Note" was unticked and "Local" dragged above "Date".
const QStringList reportColumns { "Local", "Date", "Heure", "Nom du client", "Nom du professionnel",
    "Raison", "Site", "Date de création" };

QDateTime reportDay(int days)
{
    return SidebarFixture::now().addDays(days);
}

// Leaves out reason, site, local, note and create_date, so those cells are expected empty unless
// the caller sets them.
Json rdvRow(int id, const QString& date, const char* start, const char* end, const char* customer)
{
    return Json { { "id", id }, { "id_client", SidebarFixture::tenant }, { "is_deleted", 0 },
        { "date_rdv", date.toStdString() }, { "start_time", start }, { "end_time", end },
        { "time", 30 }, { "id_prof", professional }, { "prof_name", "Julie Roy" },
        { "customer_name", customer } };
}

// The cells of one row of the sheet, from column A, as many as `count`.
QStringList sheetRow(const QMap<QString, QString>& cells, int row, int count)
{
    QStringList values;
    // Letters count up from A, so `count` may be at most 26. A missing cell reads as an empty
    // string, the same as an empty one; contains() on the map tells them apart.
    for (int column = 0; column < count; ++column)
        values << cells.value(QString(QLatin1Char(char('A' + column))) + QString::number(row));
    return values;
}
} // namespace

// The appointment report of the month calendar: the dialog the reportDay menu opens, and what the
// PDF and the workbook hold, read back from the files.
class TestRdvReport : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SidebarFixture> m_fixture;
    std::unique_ptr<QWidget> m_view;
    RdvReportExport* m_report = nullptr;

    QString exportFile(Format format, const QStringList& columns, int firstDay, int lastDay)
    {
        // Awaited, so the export has ended when the path is returned. The path is worked out from
        // the fixed date and the format, not reported by the export, so a file under another name
        // would read back as empty.
        awaitTask(
            m_report->_handleExport({ format, reportDay(firstDay), reportDay(lastDay), columns }));
        return QDir(m_fixture->env().folders().downloadsFolder())
            .filePath(RdvReportExport::fileName(SidebarFixture::now().date(), format));
    }

    // Three appointments of the professional over two days, stored out of time order, one of
    // them deleted; one of another professional and one outside the range.
    void seedAppointments()
    {
        testserver::RowStore& store = m_fixture->server().store();
        // Stored first though last in time: the expected order is 3, 2, 1, so store order cannot
        // pass for it.
        store.insert(
            "agenda.rdv", rdvRow(1, SidebarFixture::day(-4), "14:00", "14:30", "Aimé Delorme"));
        // The one row with reason, site, local, note and creation date filled. It is deleted yet
        // still expected in the report.
        Json deleted = rdvRow(2, SidebarFixture::day(-5), "11:00", "11:45", "Berthe Caron");
        deleted["is_deleted"] = 1;
        deleted["reason"] = "Bilan";
        deleted["site"] = "Centre";
        deleted["local"] = "Salle 2";
        deleted["note"] = "Apporter le dossier";
        deleted["create_date"] = "2030-06-01T08:30:00";
        store.insert("agenda.rdv", deleted);
        store.insert(
            "agenda.rdv", rdvRow(3, SidebarFixture::day(-5), "09:00", "09:30", "Céline Morin"));
        // Same day and time as row 3, so nothing but the professional can keep it out.
        Json other = rdvRow(4, SidebarFixture::day(-5), "09:00", "09:30", "Denis Autre");
        other["id_prof"] = professional + 1;
        store.insert("agenda.rdv", other);
        // 12 June, one day past the range's end on the 11th.
        store.insert(
            "agenda.rdv", rdvRow(5, SidebarFixture::day(-3), "09:00", "09:30", "Émile Tard"));
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<SidebarFixture>();
        // Stored before the reference data loads, so that the load can find it: `id_contact` ties
        // this user to 40, the professional expected to be selected below.
        m_fixture->server().store().insert("person.user",
            { { "id", 6 }, { "id_client", SidebarFixture::tenant }, { "is_deleted", 0 },
                { "key", "julie" }, { "id_contact", professional },
                { "lstRoles",
                    Json::array({ { { "id", 2 }, { "id_client", 0 }, { "name", "Professionnel" },
                        { "rights", Json::array() } } }) } });
        m_fixture->loadReferenceData();
        // The selection may arrive after the load, and the exports ask for this professional's
        // appointments, so wait for it.
        QTRY_COMPARE(m_fixture->container().agenda()->selectedProfessionalIdProvider()->state(),
            professional);
        m_view = std::make_unique<QWidget>();
        m_report = new RdvReportExport(&m_fixture->container(), m_view.get());
        m_report->setClock(&SidebarFixture::now);
    }

    void cleanup()
    {
        // The report was made with this view and given the fixture's container, so the view goes
        // first.
        m_view.reset();
        m_fixture.reset();
    }

    // The week's entry of the reportDay menu opens the dialog on Monday to Sunday with every
    // column; an export that fails still closes it.
    void dayMenuOpensTheDialogOnTheWeek()
    {
        LeftSidebarContent sidebar(&m_fixture->container());
        auto* calendar = qobject_cast<AgendaCalendar*>(sidebar.monthCalendar());
        QVERIFY(calendar);
        auto* report = calendar->findChild<RdvReportExport*>();
        QVERIFY(report);
        // This report is the calendar's own, apart from m_report, so it needs the fixed clock too.
        report->setClock(&SidebarFixture::now);
        // 12 June 2030 is a Wednesday, so its week runs from Monday the 10th to Sunday the 16th.
        calendar->chooseDayMenuEntry(QDate(2030, 6, 12), QStringLiteral("Imprimer la semaine"));
        // Becomes null once the dialog is deleted, which the wait after the click relies on.
        QPointer<ReportExportDialog> dialog = report->currentDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Rapport de RDV"));
        QCOMPARE(dialog->firstDay().date(), QDate(2030, 6, 10));
        QCOMPARE(dialog->lastDay().date(), QDate(2030, 6, 16));
        QCOMPARE(dialog->tickedColumns(),
            (QStringList { "Date", "Heure", "Nom du client", "Nom du professionnel", "Raison",
                "Site", "Local", "Note", "Date de création" }));
        dialog->setTicked(QStringLiteral("Note"), false);
        // "Local" is at index 6 counting from 0; "Note", unticked, sits after it at 7 and does not
        // shift it.
        dialog->moveColumn(6, 0);
        QCOMPARE(dialog->tickedColumns(), reportColumns);

        // Set before the click, so that the export's request meets it. The path names tenant 7,
        // professional 40 and the first and last day shown in the dialog.
        m_fixture->server().failNext(
            "/agenda/client/7/prof/40/day1/2030-06-10/day2/2030-06-16/rdvs", 500);
        dialog->pdfButton()->click();
        QTRY_VERIFY(dialog.isNull());
        const QStringList errors = m_fixture->env().toasts().messages(ToasterColor::red);
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().startsWith(QStringLiteral("Erreur lors de l'export : ")));
        QVERIFY(
            !QFileInfo::exists(QDir(m_fixture->env().folders().downloadsFolder())
                                   .filePath(QStringLiteral("Export_Agenda_2030-06-15_PDF.pdf"))));
        QVERIFY(!m_fixture->container().spinnerNotifierProvider()->state().visible);
    }

    void workbookHoldsEveryAppointmentInReplyOrder()
    {
        seedAppointments();
        const QString path = exportFile(Format::excel, reportColumns, -5, -4);
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Export_Agenda_2030-06-15_Excel.xlsx"));
        const QMap<QString, QString> cells = ExportReaders::sheetCells(path);
        // Nine cells are read for eight columns: the empty ninth shows that no heading follows.
        QCOMPARE(sheetRow(cells, 1, 9), reportColumns + QStringList { QString() });
        QCOMPARE(sheetRow(cells, 2, 8),
            (QStringList {
                "", "2030-06-10", "09:00 - 09:30", "Céline Morin", "Julie Roy", "", "", "" }));
        // `create_date` holds a time as well, 2030-06-01T08:30:00, and the report keeps the day.
        QCOMPARE(sheetRow(cells, 3, 8),
            (QStringList { "Salle 2", "2030-06-10", "11:00 - 11:45", "Berthe Caron", "Julie Roy",
                "Bilan", "Centre", "2030-06-01" }));
        QCOMPARE(sheetRow(cells, 4, 2), (QStringList { "", "2030-06-11" }));
        QCOMPARE(cells.value("D4"), QStringLiteral("Aimé Delorme"));
        // The generation line stands two rows below the last appointment: header 1, appointments 2
        // to 4, empty 5, so 6.
        QVERIFY(!cells.contains("A5"));
        QCOMPARE(
            cells.value("A6"), QStringLiteral("Rapport généré le 2030-06-15 10:00:00 par claire"));
        QVERIFY(!cells.values().contains(QStringLiteral("Apporter le dossier")));
        QVERIFY(!cells.values().contains(QStringLiteral("Denis Autre")));
    }

    void pdfHoldsTheSameRowsAndColumns()
    {
        seedAppointments();
        const QString text = ExportReaders::pdfText(exportFile(Format::pdf, reportColumns, -5, -4));
        QVERIFY(text.contains(QStringLiteral("Agenda du 2030-06-10 au 2030-06-11")));
        QVERIFY(text.contains(QStringLiteral("Rapport généré le 2030-06-15 10:00:00 par claire")));
        const QString headerLine
            = text.split(QLatin1Char('\n')).filter(QStringLiteral("Heure")).first();
        // Places within the header line, so rising numbers mean left to right. A missing "Local"
        // would give -1 in front and still be sorted, hence the separate check for -1.
        QList<qsizetype> found;
        for (const char* name : { "Local", "Date", "Heure", "Raison", "Site" })
            found << headerLine.indexOf(QString::fromUtf8(name));
        QVERIFY2(!found.contains(-1), qPrintable(headerLine));
        QVERIFY2(std::is_sorted(found.begin(), found.end()), qPrintable(headerLine));
        const QList<qsizetype> rows { text.indexOf(QStringLiteral("Céline Morin")),
            text.indexOf(QStringLiteral("Berthe Caron")),
            text.indexOf(QStringLiteral("Aimé Delorme")) };
        QVERIFY2(!rows.contains(-1) && std::is_sorted(rows.begin(), rows.end()), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Salle 2")));
        QVERIFY(!text.contains(QStringLiteral("Note")));
        QVERIFY(!text.contains(QStringLiteral("Apporter le dossier")));
        QVERIFY(!text.contains(QStringLiteral("Denis Autre")));
    }

    // A range with no appointment, here a first reportDay after the last, which goes to the server
    // as it is: the header, the empty row and the generation line.
    void emptyRangeWritesTheFrameOnly()
    {
        seedAppointments();
        const QString workbook = exportFile(Format::excel, reportColumns, -4, -5);
        // Counted before the PDF export below. The path carries the 11th before the 10th, so the
        // days were not swapped.
        QCOMPARE(m_fixture->server().callCount(
                     "/agenda/client/7/prof/40/day1/2030-06-11/day2/2030-06-10/rdvs"),
            1);
        const QMap<QString, QString> cells = ExportReaders::sheetCells(workbook);
        QCOMPARE(cells.value("A1"), QStringLiteral("Local"));
        QVERIFY(!cells.contains("A2"));
        QCOMPARE(
            cells.value("A3"), QStringLiteral("Rapport généré le 2030-06-15 10:00:00 par claire"));

        const QString text = ExportReaders::pdfText(exportFile(Format::pdf, reportColumns, -4, -5));
        QVERIFY(text.contains(QStringLiteral("Agenda du 2030-06-11 au 2030-06-10")));
        QVERIFY(text.contains(QStringLiteral("Heure")));
        QVERIFY(!text.contains(QStringLiteral("Julie Roy")));
        QVERIFY(text.contains(QStringLiteral("Rapport généré le")));
    }

    // A second export of the reportDay replaces the first; "OUVRIR" opens the file, or says in red
    // that it cannot.
    void sameDayExportReplacesTheFileAndOffersToOpenIt()
    {
        seedAppointments();
        // The two exports differ in their one column, so A1 tells which of them the file holds.
        exportFile(Format::excel, { "Date" }, -5, -4);
        const QString path = exportFile(Format::excel, { "Raison" }, -5, -4);
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files),
            QStringList { "Export_Agenda_2030-06-15_Excel.xlsx" });
        QCOMPARE(ExportReaders::sheetCells(path).value("A1"), QStringLiteral("Raison"));

        const QList<ToastRecorder::Toast> bars = m_fixture->snackBars();
        QCOMPARE(bars.size(), 2);
        QCOMPARE(
            bars.last().message, QStringLiteral("Excel généré avec succès dans vos documents"));
        QCOMPARE(bars.last().action->label, QStringLiteral("OUVRIR"));
        QCOMPARE(bars.last().duration, std::chrono::milliseconds(8000));
        // The recorded toast is plain data with no button to click, so the action is called
        // directly.
        bars.last().action->run();
        QTRY_COMPARE(m_fixture->env().fileOpener().opened, QStringList { path });
        QVERIFY(m_fixture->env().toasts().messages(ToasterColor::red).isEmpty());

        // From here the opener refuses, and running the same action again brings the red message
        // with the full path.
        m_fixture->env().fileOpener().accepts = false;
        bars.last().action->run();
        QTRY_COMPARE(m_fixture->env().toasts().messages(ToasterColor::red),
            QStringList { QStringLiteral("Impossible d'ouvrir le fichier : ") + path });
    }
};

AUMIRA_TEST(TestRdvReport)
#include "tst_rdv_report.moc"
