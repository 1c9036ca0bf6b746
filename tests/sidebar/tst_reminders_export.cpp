/*
 * Runs the reminders export from the choice of columns to the finished file. One test works on
 * ReportExportDialog alone and reads the request it hands to its callback; the others pass such a
 * request straight to the panel through exportFile(), then read the workbook or PDF back with
 * ExportReaders. Reminders must be seeded, and failures scripted, before exportFile() is called,
 * since it returns once the export has ended. The fixed clock decides the period, the file name
 * and the report line.
 */
#include "await_task.h"
#include "export_readers.h"
#include "sidebar_fixture.h"
#include "test_registry.h"

#include "data/providers/spinner_notifier.h"
#include "presentation/widgets/left_sidebar/reminders_widget.h"
#include "presentation/widgets/shared/report_export_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

using Format = ReportExportDialog::Format;

namespace {
// The columns after "Note" was unticked and "Site" dragged to the top.
const QStringList exportColumns { "Site", "Sujet", "Date Rappel", "Heure Rappel", "Concerne",
    "Téléphone", "Lié à", "Date de création" };

// Counts from the fixture's day, 2030-06-15: -30 gives 2030-05-16 and 90 gives 2030-09-13.
QDateTime exportDay(int days)
{
    return SidebarFixture::now().addDays(days);
}

// The positions of `names` in `line`, which must all be there.
QList<qsizetype> positions(const QString& line, const QStringList& names)
{
    // A missing name is recorded as -1, which the caller must look for before it trusts the order:
    // a leading -1 would still pass as sorted.
    QList<qsizetype> found;
    for (const QString& name : names)
        found << line.indexOf(name);
    return found;
}
} // namespace

// The reminders export: the dialog's columns, and what the PDF and the workbook hold, read back
// from the files.
class TestRemindersExport : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SidebarFixture> m_fixture;
    // The panel is given a pointer to the fixture's container. It is declared after the fixture so
    // that it is also destroyed first when the test object goes.
    std::unique_ptr<RemindersWidget> m_panel;

    RemindersWidget& panel() { return *m_panel; }

    // Waits for the export, then returns the path where the file should be, without checking that
    // it is there; the failure test relies on that. The name holds only the day and the format, so
    // two exports of one format on the same day share a path.
    QString exportFile(
        Format format, const QStringList& columns, int firstDay = -30, int lastDay = 90)
    {
        awaitTask(panel()._handleExportReminders(
            { format, exportDay(firstDay), exportDay(lastDay), columns }));
        return QDir(m_fixture->env().folders().downloadsFolder())
            .filePath(format == Format::pdf ? QStringLiteral("Export_Rappels_2030-06-15.pdf")
                                            : QStringLiteral("Export_Rappels_2030-06-15.xlsx"));
    }

    // Three reminders for three cases: the first is filled in, the second has an unknown site, no
    // creation date and is already treated, and the third is deleted. Exports show the first two,
    // so treated reminders are included and deleted ones are not.
    void seedTwo()
    {
        m_fixture->seedReminder(1,
            { { "sms_concerned", "0601020304" }, { "resource_name_concerned", "Aimé Delorme" },
                { "resource_name_linked", "Atelier Nord" }, { "note", "Rapporter le devis" },
                { "remindertime", "08:45" } });
        m_fixture->seedReminder(2,
            { { "id_site", 99 }, { "create_date", nullptr }, { "acknowledgereminder", 1 },
                { "reminderdate", SidebarFixture::day(2).toStdString() } });
        m_fixture->seedReminder(3, { { "is_deleted", 1 } });
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<SidebarFixture>();
        m_fixture->loadReferenceData();
        m_panel = std::make_unique<RemindersWidget>(&m_fixture->container());
        // Must precede any export; the expected names and dates are all fixed on this clock.
        m_panel->setClock(&SidebarFixture::now);
    }

    void cleanup()
    {
        // The panel goes before the fixture whose container it was given.
        m_panel.reset();
        m_fixture.reset();
    }

    void dialogTicksAndOrdersTheColumns()
    {
        // Declared before the dialog because the callback writes to it by reference and must not
        // outlive it.
        std::optional<ReportExportDialog::Request> asked;
        ReportExportDialog dialog({ QStringLiteral("Export des rappels"), QString(),
                                      ReminderExportColumns::all(), exportDay(-30), exportDay(90) },
            [&asked](ReportExportDialog::Request request) -> QCoro::Task<> {
                asked = std::move(request);
                co_return;
            });
        QCOMPARE(dialog.firstDay().date(), QDate(2030, 5, 16));
        // All nine columns start ticked. Unticking "Note" leaves the eight that the other tests
        // export.
        QCOMPARE(dialog.tickedColumns().size(), 9);
        dialog.setTicked(QStringLiteral("Note"), false);
        dialog.moveColumn(7, 0);
        QCOMPARE(dialog.tickedColumns(), exportColumns);
        // The target is a gap counted before the column is taken out. Moving "Site" from 0 to 3
        // drops it in front of the column that stood at 3, so it ends at index 2, and moving 2 to
        // 0 undoes this.
        dialog.moveColumn(0, 3);
        QCOMPARE(dialog.columnOrder().mid(0, 3), (QStringList { "Sujet", "Date Rappel", "Site" }));
        dialog.moveColumn(2, 0);
        QCOMPARE(dialog.tickedColumns(), exportColumns);

        // Unticked columns keep their place in columnOrder(), so the loop reaches every column.
        // With none ticked neither format can be asked for, and a single tick is enough to enable
        // the export again.
        for (const QString& column : dialog.columnOrder())
            dialog.setTicked(column, false);
        QVERIFY(!dialog.pdfButton()->isEnabled());
        QVERIFY(!dialog.excelButton()->isEnabled());
        dialog.setTicked(QStringLiteral("Sujet"), true);
        QVERIFY(dialog.excelButton()->isEnabled());

        dialog.excelButton()->click();
        // The request is handed to a coroutine, so both its arrival and the closing of the dialog
        // are polled.
        QTRY_VERIFY(asked.has_value());
        QCOMPARE(asked->format, Format::excel);
        QCOMPARE(asked->columns, QStringList { "Sujet" });
        QCOMPARE(asked->lastDay.date(), QDate(2030, 9, 13));
        QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void workbookHoldsTheChosenColumnsInOrder()
    {
        seedTwo();
        const QString path = exportFile(Format::excel, exportColumns);
        const QMap<QString, QString> cells = ExportReaders::sheetCells(path);
        QStringList header;
        // Reads nine header cells for eight columns; the ninth must be empty, which shows that
        // "Note" was not added at the end.
        for (char column = 'A'; column <= 'I'; ++column)
            header << cells.value(QString(QLatin1Char(column)) + QLatin1Char('1'));
        QCOMPARE(header, exportColumns + QStringList { QString() });
        // Row 2 is the first reminder, and the letters follow the chosen order: A is the site, B
        // the subject, D the time, F the phone number, G the linked record and H the creation date
        // without its time.
        QCOMPARE(cells.value("A2"), QStringLiteral("Centre"));
        QCOMPARE(cells.value("B2"), QStringLiteral("Rappel 1"));
        QCOMPARE(cells.value("D2"), QStringLiteral("08:45"));
        QCOMPARE(cells.value("F2"), QStringLiteral("0601020304"));
        QCOMPARE(cells.value("G2"), QStringLiteral("Atelier Nord"));
        QCOMPARE(cells.value("H2"), QStringLiteral("2030-06-01"));
        // A site that the reference data lack and no creation date: empty cells.
        QCOMPARE(cells.value("B3"), QStringLiteral("Rappel 2"));
        QCOMPARE(cells.value("A3"), QString());
        QCOMPARE(cells.value("H3"), QString());
        // The deleted reminder would have stood here. With two reminders in rows 2 and 3, row 4
        // stays blank and the report line falls in row 5.
        QVERIFY(!cells.contains("A4"));
        QCOMPARE(
            cells.value("A5"), QStringLiteral("Rapport généré le 2030-06-15 10:00:00 par claire"));
        QVERIFY(!cells.values().contains(QStringLiteral("Rapporter le devis")));

        // Styles are declared in a part of their own inside the workbook, so this shows that a
        // bold font and the fill exist, not which cells use them.
        const QString styles = ExportReaders::workbookPart(path, QStringLiteral("xl/styles.xml"));
        QVERIFY(styles.contains(QStringLiteral("<b/>")));
        QVERIFY(styles.contains(QStringLiteral("FFEEEEEE")));
    }

    void pdfHoldsTheChosenColumnsInOrder()
    {
        seedTwo();
        const QString path = exportFile(Format::pdf, exportColumns);
        const QString text = ExportReaders::pdfText(path);
        QVERIFY(text.contains(QStringLiteral("Liste des Rappels du 2030-05-16 au 2030-09-13")));
        QVERIFY(text.contains(QStringLiteral("Rapport généré le 2030-06-15 10:00:00 par claire")));
        // The extracted text has no table structure, so the first line holding "Sujet" is taken as
        // the header, and the order of the names along it stands for the order of the columns.
        const QString headerLine
            = text.split(QLatin1Char('\n')).filter(QStringLiteral("Sujet")).first();
        const QList<qsizetype> found = positions(headerLine,
            { "Site", "Sujet", "Date Rappel", "Heure Rappel", "Concerne", "Téléphone", "Lié à" });
        QVERIFY2(!found.contains(-1), qPrintable(headerLine));
        QVERIFY2(std::is_sorted(found.begin(), found.end()), qPrintable(headerLine));
        // The word must be absent from the whole document, title and report line included, and so
        // must the first reminder's note text.
        QVERIFY(!text.contains(QStringLiteral("Note")));
        QVERIFY(!text.contains(QStringLiteral("Rapporter le devis")));
        QVERIFY(text.contains(QStringLiteral("Centre")));
        QVERIFY(text.contains(QStringLiteral("Atelier Nord")));
    }

    // Sixty reminders are enough to need several pages, which shows that the listing is not cut
    // short and that the header is repeated.
    void everyReminderOfThePeriodWithTheHeaderOnEachPage()
    {
        for (int id = 1; id <= 60; ++id)
            m_fixture->seedReminder(id, { { "subject", "Tâche " + std::to_string(id) } });
        const QString workbook = exportFile(Format::excel, { "Sujet" });
        const QMap<QString, QString> cells = ExportReaders::sheetCells(workbook);
        QCOMPARE(cells.value("A1"), QStringLiteral("Sujet"));
        // The header is in row 1, so the sixtieth reminder is in row 61; row 62 is left blank and
        // the report line is in row 63.
        QVERIFY(cells.value("A61").startsWith(QStringLiteral("Tâche ")));
        QVERIFY(cells.value("A63").startsWith(QStringLiteral("Rapport généré le")));

        const QString pdf = exportFile(Format::pdf, { "Sujet", "Note" });
        const int pages = ExportReaders::pdfPageCount(pdf);
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        // Starts at page 2, where a header can only be there because it was repeated, and expects
        // it as the first line of text on the page.
        for (int page = 2; page <= pages; ++page) {
            const QString text = ExportReaders::pdfText(pdf, page, page);
            const QString firstLine = text.trimmed().split(QLatin1Char('\n')).first();
            QVERIFY2(firstLine.contains(QStringLiteral("Sujet"))
                    && firstLine.contains(QStringLiteral("Note")),
                qPrintable(firstLine));
        }
        // Counted over all pages: a row lost at a page break would give fewer than 60, and one
        // printed twice would give more.
        QCOMPARE(ExportReaders::pdfText(pdf).count(QStringLiteral("Tâche ")), 60);
    }

    // Days 10 to 20 run from 2030-06-25 to 2030-07-05 and hold none of the seeded reminders. A
    // file is still written, with its header and report line; in the workbook the line moves up to
    // row 3, below one blank row.
    void emptyPeriodWritesTheFrameOnly()
    {
        seedTwo();
        const QString workbook = exportFile(Format::excel, exportColumns, 10, 20);
        const QMap<QString, QString> cells = ExportReaders::sheetCells(workbook);
        QCOMPARE(cells.value("A1"), QStringLiteral("Site"));
        QVERIFY(!cells.contains("A2"));
        QCOMPARE(
            cells.value("A3"), QStringLiteral("Rapport généré le 2030-06-15 10:00:00 par claire"));

        const QString text = ExportReaders::pdfText(exportFile(Format::pdf, exportColumns, 10, 20));
        QVERIFY(text.contains(QStringLiteral("Liste des Rappels du 2030-06-25 au 2030-07-05")));
        QVERIFY(text.contains(QStringLiteral("Heure Rappel")));
        QVERIFY(!text.contains(QStringLiteral("Rappel 1")));
        QVERIFY(text.contains(QStringLiteral("Rapport généré le")));
    }

    // Different columns are used for the two exports, so "Note" in A1 proves that the second
    // replaced the first, and the directory listing proves that no numbered copy was made beside
    // it.
    void sameDayExportReplacesTheFileAndOffersToOpenIt()
    {
        seedTwo();
        exportFile(Format::excel, { "Sujet" });
        const QString path = exportFile(Format::excel, { "Note" });
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files),
            QStringList { "Export_Rappels_2030-06-15.xlsx" });
        QCOMPARE(ExportReaders::sheetCells(path).value("A1"), QStringLiteral("Note"));

        const QList<ToastRecorder::Toast> bars = m_fixture->snackBars();
        QCOMPARE(bars.size(), 2);
        QCOMPARE(bars.last().message, QStringLiteral("Excel généré avec succès"));
        QCOMPARE(bars.last().action->label, QStringLiteral("OUVRIR"));
        QCOMPARE(bars.last().duration, std::chrono::milliseconds(8000));
        // Running the action stands for a click on the button; the opener must receive the path of
        // the file just written.
        bars.last().action->run();
        QTRY_COMPARE(m_fixture->env().fileOpener().opened, QStringList { path });
        QVERIFY(!m_fixture->container().spinnerNotifierProvider()->state().visible);
    }

    // The listing fails before there is anything to write, so no file may be left behind. The
    // error is reported in one red toast instead of leaving the task as an exception.
    void failedListingWritesNothing()
    {
        m_fixture->server().failNext("/objects", 500);
        const QString path = exportFile(Format::pdf, exportColumns);
        QVERIFY(!QFileInfo::exists(path));
        const QStringList errors = m_fixture->env().toasts().messages(ToasterColor::red);
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().startsWith(QStringLiteral("Erreur lors de l'export : ")));
        // Counts toasts of every colour, so a success message shown beside the error would fail
        // here.
        QCOMPARE(m_fixture->env().toasts().toasts().size(), 1);
        // The spinner must be taken down on the failing path too, or the interface would stay
        // covered after the error.
        QVERIFY(!m_fixture->container().spinnerNotifierProvider()->state().visible);
    }
};

// The .moc file included next is needed because the Q_OBJECT class is declared in a .cpp file,
// where its generated code has to be compiled in the same unit.
AUMIRA_TEST(TestRemindersExport)
#include "tst_reminders_export.moc"
