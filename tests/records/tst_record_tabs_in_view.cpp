#include "billing_fixture.h"
#include "real_dialogs.h"
#include "test_registry.h"

#include "demo_documents.h"

#include "config/themes/visual_theme.h"
#include "data/platform/pdf_pages.h"
#include "data/platform/toast_host.h"
#include "data/providers/tab_notifier.h"
#include "presentation/kit/elided_label.h"
#include "presentation/pages/record/record_detail_view.h"
#include "presentation/widgets/message_area.h"
#include "presentation/widgets/record/editable_section_card.h"
#include "presentation/widgets/record/general_tab_client.h"
#include "presentation/widgets/record/record_header.h"
#include "presentation/widgets/record_tabs/billing/bill_row.h"
#include "presentation/widgets/record_tabs/billing/billing_tab.h"
#include "presentation/widgets/record_tabs/cases/case_details_column.h"
#include "presentation/widgets/record_tabs/cases/case_line_card.h"
#include "presentation/widgets/record_tabs/cases/case_lines_pane.h"
#include "presentation/widgets/record_tabs/cases/case_tab.h"
#include "presentation/widgets/record_tabs/cases/note_html.h"
#include "presentation/widgets/record_tabs/cases/notes_export_dialog.h"
#include "presentation/widgets/record_tabs/documents/document_details_column.h"
#include "presentation/widgets/record_tabs/documents/document_tab.h"
#include "presentation/widgets/record_tabs/documents/document_viewer.h"
#include "presentation/widgets/record_tabs/history/history_tab.h"
#include "presentation/widgets/record_tabs/record_list_frame.h"
#include "presentation/widgets/shared/detail_row.h"
#include "presentation/widgets/shared/form_info_dialog.h"
#include "presentation/widgets/snack_bar.h"
#include "presentation/widgets/tab_button.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>

namespace {

// A moment of the last days, as the server writes it: inside every tab's first window.
std::string recentMoment()
{
    return QDateTime::currentDateTime()
        .addDays(-2)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        .toStdString();
}

// Whether `widget` shows whole inside `view`: nothing of it cut by a scrolled pane or by the
// view's edges.
bool wholeInView(const QWidget* widget, const QWidget* view)
{
    if (!widget->isVisible() || widget->visibleRegion().boundingRect() != widget->rect())
        return false;
    return view->rect().contains(QRect(widget->mapTo(view, QPoint(0, 0)), widget->size()));
}

// Whether `widget` lies between the left and right edges of `view` (it may run past the bottom,
// where its pane scrolls).
bool acrossInView(const QWidget* widget, const QWidget* view)
{
    const QPoint topLeft = widget->mapTo(view, QPoint(0, 0));
    return widget->isVisible() && topLeft.x() >= 0
        && topLeft.x() + widget->width() <= view->width();
}

// Whether a scroll area under `view` can scroll sideways.
bool scrollsSideways(const QWidget* view)
{
    const QList<QScrollArea*> areas = view->findChildren<QScrollArea*>();
    return std::any_of(areas.cbegin(), areas.cend(), [](const QScrollArea* area) {
        return area->isVisible() && area->horizontalScrollBar()->maximum() > 0;
    });
}

// Where consecutive stops of `stops`, each where it stood when it had the focus (`places`), break
// the order of reading: the next one above the last, or beside it but on its left.
QStringList outOfReadingOrder(const QList<QWidget*>& stops, const QList<QRect>& places)
{
    QStringList faults;
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const QRect& before = places[i - 1];
        const QRect& after = places[i];
        const bool sameLine = after.top() <= before.bottom() && before.top() <= after.bottom();
        if (sameLine ? after.left() < before.left() : after.top() < before.top())
            faults << QStringLiteral("%1 (%2, %3) before %4 (%5, %6)")
                          .arg(QString::fromLatin1(stops[i - 1]->metaObject()->className()))
                          .arg(before.left())
                          .arg(before.top())
                          .arg(QString::fromLatin1(stops[i]->metaObject()->className()))
                          .arg(after.left())
                          .arg(after.top());
    }
    return faults;
}

// The activity rows about cases (opening a record writes one of its own).
std::vector<Json> caseRows(const std::vector<Json>& rows)
{
    std::vector<Json> cases;
    for (const Json& row : rows) {
        if (textOf(row, "key") == QLatin1String("CASE"))
            cases.push_back(row);
    }
    return cases;
}

QList<Log> caseEntries(const QList<Log>& entries)
{
    QList<Log> cases;
    for (const Log& entry : entries) {
        if (entry.key == QStringLiteral("CASE"))
            cases.append(entry);
    }
    return cases;
}

} // namespace

// The record tabs used as a user does: inside the whole record view of a contact, on the test
// server, each reached through its sub-tab button.
class TestRecordTabsInView : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BillingFixture> m_fixture;
    // The window that holds the view, as the main window does; it owns the view.
    std::unique_ptr<QWidget> m_window;
    RecordDetailView* m_view = nullptr;

    BillingFixture& fixture() { return *m_fixture; }

    // The record view of `contact`, shown at `width` × 800 (about 480 wide at 1200 × 900 with
    // both sidebars open).
    RecordDetailView* openView(
        std::shared_ptr<const Contact> contact, int width = 1000, int height = 800)
    {
        const AppTab tab = fixture().openTab(std::move(contact));
        m_window = std::make_unique<QWidget>();
        // Stacked, as the program's window lays out its pages.
        auto* layout = new QStackedLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = RecordDetailView::create(&fixture().container(), tab, m_window.get());
        layout->addWidget(m_view);
        m_window->resize(width, height);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qWarning("The record view did not show");
        // The record is read again once shown, which brings the view back to its first sub-tab.
        TabNotifier* tabs = fixture().container().tabProvider();
        if (!QTest::qWaitFor(
                [&] {
                    const int index = tabs->state().indexOf(tab.id);
                    return index >= 0 && tabs->state().openedTabs.at(index).entity != tab.entity;
                },
                TestWaits::receiptMs))
            qWarning("The record was not read again");
        return m_view;
    }

    // Shows the sub-tab `index` with a click on its button, and answers its view.
    template<typename Tab> Tab* showSubTab(int index)
    {
        QTest::mouseClick(m_view->button(index), Qt::LeftButton);
        if (m_view->currentIndex() != index)
            qWarning("The sub-tab %d is not shown", index);
        return qobject_cast<Tab*>(m_view->subTab(index));
    }

    // A case of the contact, created in the last days.
    void seedCase(int id, const char* name)
    {
        fixture().server().store().insert("public.case",
            { { "id", id }, { "id_client", RecordFixture::tenant }, { "is_deleted", 0 },
                { "create_date", recentMoment() }, { "update_date", recentMoment() },
                { "userid_create", 4 }, { "resource", "person" },
                { "id_resource", BillingFixture::contactId }, { "resource_name", "Aimé Delorme" },
                { "name", name }, { "description", name }, { "state", "open" },
                { "priority", "normal" } });
    }

    // Answers the next date picker with `day`.
    void answerDatePicker(const QDate& day)
    {
        fixture().env().dialogOpener().whenOpens<QDialog>([day](QDialog* dialog) {
            auto* calendar = dialog->findChild<QCalendarWidget*>();
            QVERIFY(calendar);
            calendar->setSelectedDate(day);
            dialog->accept();
        });
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<BillingFixture>();
        fixture().loadReferenceData();
    }
    void cleanup()
    {
        m_window.reset();
        m_view = nullptr;
        m_fixture.reset();
    }

    // "Dates personnalisées..." chosen from the keyboard for the first time: the two pickers
    // open, and the bills of the chosen days are listed with the period shown.
    void customDatesChosenInBilling()
    {
        fixture().seedBill(61, { { "date_billed", "2024-03-15" }, { "name", "Mars" } });
        fixture().seedBill(62, { { "date_billed", "2024-05-15" }, { "name", "Mai" } });
        openView(fixture().contact());
        BillingTab* billing = showSubTab<BillingTab>(4);
        QVERIFY(billing);
        QTRY_VERIFY(!billing->isLoading());

        answerDatePicker(QDate(2024, 3, 1));
        answerDatePicker(QDate(2024, 3, 31));
        billing->periodChoice()->setFocus();
        QTest::keyClick(billing->periodChoice(), Qt::Key_End);
        QTRY_COMPARE(billing->filter(), BillingDateFilter::custom);
        QTRY_VERIFY(!billing->isLoading());
        QCOMPARE(
            billing->periodLabel()->text(), QStringLiteral("Période : 01/03/2024 au 31/03/2024"));
        QCOMPARE(billing->periodChoice()->currentText(), QStringLiteral("Dates personnalisées..."));
        const QList<BillRow*> rows = billing->saleRows();
        QCOMPARE(rows.size(), qsizetype(1));
        QCOMPARE(rows.first()->bill().id, std::optional<int>(61));

        // Chosen again, the pickers open on the period in force.
        QDate startShown;
        fixture().env().dialogOpener().whenOpens<QDialog>([&startShown](QDialog* dialog) {
            startShown = dialog->findChild<QCalendarWidget*>()->selectedDate();
            dialog->reject();
        });
        QTest::keyClick(billing->periodChoice(), Qt::Key_Home);
        QTRY_VERIFY(!billing->isLoading());
        QTest::keyClick(billing->periodChoice(), Qt::Key_End);
        QTRY_COMPARE(startShown, QDate(2024, 3, 1));
        // Cancelled: the filter chosen before stays.
        QCOMPARE(billing->filter(), BillingDateFilter::monthToDate);
    }

    void notesOfACaseAtTheNarrowWidth_data()
    {
        QTest::addColumn<AppTheme>("look");
        QTest::newRow("dark") << AppTheme::dark;
        QTest::newRow("light") << AppTheme::light;
    }

    // At 1200 × 900 with both sidebars open (a record view of about 480 × 840), a chosen case, in
    // either look: the list keeps three rows, the details show whole, and three whole lines show
    // below; Tab goes along the sub-tab buttons, then through the tab's tools as they stand.
    void notesOfACaseAtTheNarrowWidth()
    {
        QFETCH(AppTheme, look);
        const QPalette palette = QApplication::palette();
        const QFont font = QApplication::font();
        const QString styleSheet = qApp->styleSheet();
        const auto restore = qScopeGuard([&] {
            m_window.reset();
            qApp->setStyleSheet(styleSheet);
            QApplication::setPalette(palette);
            QApplication::setFont(font);
        });
        visualThemeFor(look).apply(*qApp);
        seedCase(7, "Suivi");
        for (int id = 70; id < 73; ++id)
            fixture().server().store().insert("public.case_history",
                { { "id", id }, { "id_client", RecordFixture::tenant }, { "is_deleted", 0 },
                    { "create_date", recentMoment() }, { "update_date", recentMoment() },
                    { "id_case", 7 }, { "resource", "person" },
                    { "id_resource", BillingFixture::contactId }, { "description", "Séance" },
                    { "note", NoteHtml::encode(QStringLiteral("<p>Bien</p>")).toStdString() },
                    { "date", recentMoment() } });
        RecordDetailView* view = openView(fixture().contact(), 480, 840);
        CaseTab* notes = showSubTab<CaseTab>(2);
        QTRY_COMPARE(notes->frame()->rows().size(), qsizetype(1));
        QSignalSpy opened(notes, &CaseTab::selectionChanged);
        emit notes->frame()->rowActivated(7);
        QVERIFY(opened.wait(TestWaits::receiptMs));
        CaseLinesPane* lines = notes->linesPane();
        QTRY_COMPARE(lines->cards().size(), qsizetype(3));
        QCoreApplication::processEvents();

        const QListView* list = notes->frame()->listView();
        QVERIFY2(list->viewport()->height() >= 3 * list->sizeHintForRow(0),
            qPrintable(QString::number(list->viewport()->height())));
        QVERIFY(wholeInView(notes->detailsColumn()->chip(), view));
        QVERIFY(wholeInView(notes->detailsColumn()->titleLabel(), view));
        // The three lines show whole in the lines' pane, below its title and tools.
        for (const CaseLineCard* card : lines->cards()) {
            const QRect place(card->mapTo(lines->viewport(), QPoint(0, 0)), card->size());
            QVERIFY2(lines->viewport()->rect().contains(place),
                qPrintable(QStringLiteral("a line at %1 to %2 in a pane %3 high")
                               .arg(place.top())
                               .arg(place.bottom())
                               .arg(lines->viewport()->height())));
        }

        view->button(0)->setFocus(Qt::TabFocusReason);
        QList<QWidget*> stops;
        QList<QRect> places;
        for (QWidget* stop = QApplication::focusWidget();
             view->isAncestorOf(stop) && !stops.contains(stop) && stops.size() < 60;
             stop = QApplication::focusWidget()) {
            stops << stop;
            places << QRect(stop->mapTo(view, QPoint(0, 0)), stop->size());
            QTest::keyClick(stop, Qt::Key_Tab);
        }
        const int buttons = view->subTabCount();
        QVERIFY(stops.size() > buttons + 4);
        for (int i = 0; i < buttons; ++i)
            QCOMPARE(stops[i], static_cast<QWidget*>(view->button(i)));
        QCOMPARE(stops[buttons], static_cast<QWidget*>(notes->frame()->newButton()));
        QVERIFY(stops.indexOf(notes->exportFilteredButton())
            < stops.indexOf(notes->frame()->windowButton()));
        const QStringList faults = outOfReadingOrder(stops.mid(buttons), places.mid(buttons));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        // The details stand folded to their title and chip; their toggle, reached by Tab before
        // the chip, opens them from the keyboard, every row whole, and folds them again.
        CaseDetailsColumn* details = notes->detailsColumn();
        QToolButton* fold = details->foldButton();
        QVERIFY(details->isFolded());
        QVERIFY(stops.contains(fold));
        QVERIFY(stops.indexOf(fold) < stops.indexOf(details->chip()));
        const QList<DetailRow*> rows = details->findChildren<DetailRow*>();
        QCOMPARE(rows.size(), qsizetype(6));
        fold->setFocus(Qt::TabFocusReason);
        QTest::keyClick(fold, Qt::Key_Space);
        QVERIFY(!details->isFolded());
        QCoreApplication::processEvents();
        for (const DetailRow* row : rows)
            QVERIFY2(wholeInView(row, view), qPrintable(row->label()));
        QVERIFY(wholeInView(details->titleLabel(), view));
        QTest::keyClick(fold, Qt::Key_Space);
        QVERIFY(details->isFolded());
        QTRY_VERIFY(std::none_of(rows.cbegin(), rows.cend(), [details](const DetailRow* row) {
            return row->isVisible() && !row->isAncestorOf(details->chip());
        }));
        QTRY_VERIFY(wholeInView(details->chip(), view));
        // Where the list stands beside the lines, the details show open, with no toggle; back to
        // the narrow width, folded again.
        m_window->resize(1400, 840);
        QTRY_VERIFY(!fold->isVisible());
        QVERIFY(!details->isFolded());
        QTRY_VERIFY(std::all_of(
            rows.cbegin(), rows.cend(), [](const DetailRow* row) { return row->isVisible(); }));
        m_window->resize(480, 840);
        QTRY_VERIFY(details->isFolded());
        QTRY_VERIFY(wholeInView(details->chip(), view));
    }

    // At 1200 × 900 with both sidebars open a record view is about 480 pixels wide: the notes
    // and documents tabs put their list above the selected item, whose tools and details show
    // whole, with nothing to scroll sideways.
    void narrowViewKeepsTheToolsInView()
    {
        fixture().server().store().insert("public.case",
            { { "id", 7 }, { "id_client", RecordFixture::tenant }, { "is_deleted", 0 },
                { "create_date", recentMoment() }, { "update_date", recentMoment() },
                { "userid_create", 4 }, { "resource", "person" },
                { "id_resource", BillingFixture::contactId }, { "name", "Suivi" },
                { "description", "Suivi du genou" }, { "state", "open" },
                { "priority", "normal" } });
        fixture().server().store().insert("public.case_history",
            { { "id", 70 }, { "id_client", RecordFixture::tenant }, { "is_deleted", 0 },
                { "create_date", recentMoment() }, { "update_date", recentMoment() },
                { "id_case", 7 }, { "resource", "person" },
                { "id_resource", BillingFixture::contactId }, { "description", "Séance" },
                { "note", NoteHtml::encode(QStringLiteral("<p>Bien</p>")).toStdString() },
                { "date", recentMoment() } });
        fixture().server().store().insert("public.document",
            { { "id", 8 }, { "id_client", RecordFixture::tenant }, { "is_deleted", 0 },
                { "create_date", recentMoment() }, { "update_date", recentMoment() },
                { "userid_create", 4 }, { "resource", "person" },
                { "id_resource", BillingFixture::contactId }, { "name", "Ordonnance" },
                { "path", "ordonnance.pdf" },
                { "byte_document",
                    QByteArray::fromStdString(testserver::demoPdf(2)).toBase64().toStdString() } });
        fixture().seedBill(63, { { "is_quote", 1 }, { "name", "Devis toiture" } });
        RecordDetailView* view = openView(fixture().contact(), 480);

        // The general tab: its actions whole, its header, cards and sections inside the width.
        auto* general = qobject_cast<GeneralTabClient*>(view->generalTab());
        QVERIFY(general);
        for (const QPushButton* action :
            { general->refreshButton(), general->exportButton(), general->deleteButton() })
            QTRY_VERIFY2(wholeInView(action, view), qPrintable(action->text()));
        for (const QWidget* part : { static_cast<QWidget*>(general->header()),
                 static_cast<QWidget*>(general->locationCard()),
                 static_cast<QWidget*>(general->contactCard()), general->sectionGrid() })
            QVERIFY2(acrossInView(part, view), part->metaObject()->className());
        QVERIFY(!scrollsSideways(general));

        CaseTab* notes = showSubTab<CaseTab>(2);
        QTRY_COMPARE(notes->frame()->rows().size(), qsizetype(1));
        QSignalSpy opened(notes, &CaseTab::selectionChanged);
        emit notes->frame()->rowActivated(7);
        QVERIFY(opened.wait(TestWaits::receiptMs));
        QTRY_COMPARE(notes->linesPane()->cards().size(), qsizetype(1));
        CaseLinesPane* lines = notes->linesPane();
        const CaseLineCard* card = lines->cards().first();
        for (const QWidget* tool : { static_cast<QWidget*>(lines->addLineButton()),
                 static_cast<QWidget*>(lines->exportButton()),
                 static_cast<QWidget*>(lines->deleteButton()),
                 static_cast<QWidget*>(card->editButton()),
                 static_cast<QWidget*>(card->deleteButton()),
                 static_cast<QWidget*>(notes->detailsColumn()->chip()) })
            QTRY_VERIFY2(wholeInView(tool, view), qPrintable(tool->accessibleName()));
        QVERIFY(!scrollsSideways(notes));

        DocumentTab* documents = showSubTab<DocumentTab>(3);
        QTRY_COMPARE(documents->frame()->rows().size(), qsizetype(1));
        QSignalSpy shown(documents, &DocumentTab::documentShown);
        documents->openDocument(8);
        QVERIFY(shown.count() > 0 || shown.wait(TestWaits::receiptMs));
        QCOMPARE(documents->viewer()->page(), DocumentViewer::Page::pdf);
        QTRY_VERIFY(wholeInView(documents->printButton(), view));
        // The list above keeps room for several rows, however tall the details.
        const QListView* list = documents->frame()->listView();
        QVERIFY2(list->viewport()->height() >= 3 * list->sizeHintForRow(0),
            qPrintable(QString::number(list->viewport()->height())));
        QVERIFY(wholeInView(documents->detailsColumn()->chip(), view));
        const QWidget* viewer = documents->viewer();
        QVERIFY(viewer->visibleRegion().boundingRect().height() >= 200);
        QCOMPARE(viewer->visibleRegion().boundingRect().width(), viewer->width());
        QVERIFY(view->rect().contains(QRect(viewer->mapTo(view, QPoint(0, 0)), viewer->size())));
        QVERIFY(!scrollsSideways(documents));
        // Wide, the details' rows show whole beside the viewer; narrow again, the chip shows.
        m_window->resize(1400, 800);
        const auto* details = documents->detailsColumn()->findChild<QScrollArea*>();
        QVERIFY(details);
        QTRY_VERIFY(details->height() >= details->widget()->sizeHint().height());
        m_window->resize(480, 800);
        QTRY_VERIFY(wholeInView(documents->detailsColumn()->chip(), view));

        // The PDF scrolls from the keyboard: a page down, to the end, back to the start.
        QVERIFY(documents->viewer()->shownPdf());
        auto* pdf = qobject_cast<QAbstractScrollArea*>(documents->viewer()->shownPdf()->widget());
        QVERIFY(pdf);
        QScrollBar* pages = pdf->verticalScrollBar();
        QTRY_VERIFY(pages->maximum() > 0);
        pdf->setFocus();
        QTest::keyClick(pdf, Qt::Key_PageDown);
        QVERIFY(pages->value() > 0);
        QTest::keyClick(pdf, Qt::Key_End);
        QCOMPARE(pages->value(), pages->maximum());
        QTest::keyClick(pdf, Qt::Key_Home);
        QCOMPARE(pages->value(), 0);
        QTest::keyClick(pdf, Qt::Key_Space);
        QVERIFY(pages->value() > 0);

        // The quote's name beside its badge, whole.
        BillingTab* billing = showSubTab<BillingTab>(4);
        QTRY_COMPARE(billing->saleRows().size(), qsizetype(1));
        const BillRow* quote = billing->saleRows().first();
        QTRY_VERIFY(wholeInView(quote, view));
        QCOMPARE(quote->titleLabel()->shownText(), QStringLiteral("Devis toiture"));
    }

    // The bar of a notes export, in the window's real message area: it has its own strip under
    // the view, covering neither the state chip nor any other control; it goes by itself after
    // a few seconds, or at once with its close button.
    void notesExportBarCoversNothingAndGoes()
    {
        seedCase(7, "Suivi");
        openView(fixture().contact());
        auto area = std::make_unique<MessageArea>(m_window.get());
        CaseTab* notes = showSubTab<CaseTab>(2);
        QTRY_COMPARE(notes->frame()->rows().size(), qsizetype(1));
        QSignalSpy opened(notes, &CaseTab::selectionChanged);
        emit notes->frame()->rowActivated(7);
        QVERIFY(opened.wait(TestWaits::receiptMs));
        SnackBar* bar = area->snackBar();
        const QPushButton* chip = notes->detailsColumn()->chip();

        QString written;
        const auto exportCase = [&] {
            fixture().env().dialogOpener().whenOpens<NotesExportDialog>(
                [&written](NotesExportDialog* dialog) {
                    written = dialog->path();
                    dialog->accept();
                });
            QSignalSpy finished(notes, &CaseTab::operationFinished);
            notes->linesPane()->exportButton()->click();
            QVERIFY(finished.wait(TestWaits::receiptMs));
        };
        exportCase();
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(bar->message(),
            QStringLiteral("Fichier enregistré : ") + QFileInfo(written).fileName());
        QTRY_COMPARE(m_view->geometry().bottom() + 1, bar->y());
        QVERIFY(wholeInView(chip, m_view));
        QVERIFY(!bar->geometry().intersects(
            QRect(chip->mapTo(m_window.get(), QPoint(0, 0)), chip->size())));
        QTRY_VERIFY(!bar->isVisible());
        QTRY_COMPARE(m_view->geometry().bottom() + 1, m_window->height());

        exportCase();
        QTRY_VERIFY(bar->isVisible());
        QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
        QVERIFY(!bar->isVisible());
        QTRY_COMPARE(m_view->geometry().bottom() + 1, m_window->height());
        QVERIFY(fixture().env().fileOpener().opened.isEmpty());
        area.reset();
        scaffoldMessengerKey().attach(&fixture().env().toasts());
    }

    // A document added from the documents tab: in the real information dialog, Tab leaves the
    // note for the switch and then the buttons, Control+Tab types a tab, and what the keys left
    // after the note's last word is not stored.
    void tabLeavesTheInformationDialogsNote()
    {
        RealDialogs realDialogs;
        openView(fixture().contact());
        DocumentTab* documents = showSubTab<DocumentTab>(3);
        QVERIFY(documents);
        QTRY_VERIFY(fixture().server().callCount("/objects") > 0);
        fixture().env().filePicker().queuePick(
            PickedFile { QStringLiteral("bilan.txt"), QByteArray("Bilan du jour\n") });
        QStringList reached;
        fixture().env().dialogOpener().whenOpens<FormInfoDialog>(
            [&reached](FormInfoDialog* dialog) {
                auto* note = dialog->findChild<QPlainTextEdit*>(QStringLiteral("noteField"));
                QVERIFY(note);
                note->setFocus();
                QTest::keyClicks(note, QStringLiteral("Vu"));
                QTest::keyClick(note, Qt::Key_Tab, Qt::ControlModifier);
                QTest::keyClicks(note, QStringLiteral("revu"));
                QTest::keyClick(note, Qt::Key_Return);
                QTest::keyClick(note, Qt::Key_Tab);
                // On through the switch and both buttons, then on to "Sauvegarder", which
                // Space presses.
                const auto focused = [dialog] {
                    return dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
                };
                for (int step = 0; step < 6 && dialog->focusWidget(); ++step) {
                    reached << focused();
                    if (reached.contains(QStringLiteral("cancelButton"))
                        && reached.contains(QStringLiteral("saveButton")))
                        break;
                    QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
                }
                for (int step = 0; step < 6 && focused() != QLatin1String("saveButton"); ++step)
                    QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
                if (dialog->focusWidget())
                    QTest::keyClick(dialog->focusWidget(), Qt::Key_Space);
            });
        QSignalSpy finished(documents, &DocumentTab::operationFinished);
        documents->frame()->newButton()->click();
        QVERIFY(finished.wait(TestWaits::receiptMs));
        QCOMPARE(reached.value(0), QStringLiteral("activeSwitch"));
        QCOMPARE(reached.size(), qsizetype(3));
        QVERIFY(reached.contains(QStringLiteral("cancelButton")));
        QVERIFY(reached.contains(QStringLiteral("saveButton")));
        std::optional<Json> stored;
        for (const Json& row : fixture().rows("public.document")) {
            if (textOf(row, "name") == QLatin1String("bilan.txt"))
                stored = row;
        }
        QVERIFY(stored);
        QCOMPARE(textOf(*stored, "note"), QStringLiteral("Vu\trevu"));
    }

    // Deactivating a case writes its activity row under the contact, the case's id kept in the
    // row's value: it shows in the contact's HISTORIQUE, not in that of the contact whose id is
    // the case's.
    void caseDeactivationIsFiledUnderTheRecord()
    {
        const int caseId = 4;
        fixture().seedContact(caseId, { { "firstname", "Autre" } });
        fixture().server().store().insert("public.case",
            { { "id", caseId }, { "id_client", RecordFixture::tenant }, { "is_deleted", 0 },
                { "create_date", recentMoment() }, { "update_date", recentMoment() },
                { "userid_create", 4 }, { "resource", "person" },
                { "id_resource", BillingFixture::contactId }, { "resource_name", "Aimé Delorme" },
                { "name", "Suivi dos" }, { "description", "Suivi dos" }, { "state", "open" },
                { "priority", "normal" } });
        openView(fixture().contact());
        CaseTab* notes = showSubTab<CaseTab>(2);
        QVERIFY(notes);
        QTRY_COMPARE(notes->frame()->rows().size(), qsizetype(1));
        QSignalSpy opened(notes, &CaseTab::selectionChanged);
        emit notes->frame()->rowActivated(caseId);
        QVERIFY(opened.wait(TestWaits::receiptMs));

        fixture().env().dialogs().queueConfirmation(true);
        QSignalSpy finished(notes, &CaseTab::operationFinished);
        notes->detailsColumn()->chip()->click();
        QVERIFY(finished.wait(TestWaits::receiptMs));

        const std::vector<Json> logs = caseRows(fixture().rows("public.log"));
        QCOMPARE(logs.size(), size_t(1));
        const Json& row = logs.front();
        QCOMPARE(textOf(row, "action"), QStringLiteral("DELETE"));
        QCOMPARE(textOf(row, "id_resource"), QString::number(BillingFixture::contactId));
        QCOMPARE(textOf(row, "resource"), QStringLiteral("person"));
        QCOMPARE(textOf(row, "key"), QStringLiteral("CASE"));
        QCOMPARE(textOf(row, "value"), QString::number(caseId));
        QCOMPARE(textOf(row, "data"), QStringLiteral("Titre: Suivi dos"));

        HistoryTab* history = showSubTab<HistoryTab>(5);
        QVERIFY(history);
        QSignalSpy loaded(history, &HistoryTab::historyLoaded);
        history->refreshButton()->click();
        QVERIFY(loaded.wait(TestWaits::receiptMs));
        const QList<Log> shown = caseEntries(history->logEntries());
        QCOMPARE(shown.size(), qsizetype(1));
        QCOMPARE(shown.first().data, std::optional<QString>("Titre: Suivi dos"));

        // The contact whose id is the case's sees nothing of it.
        auto other = std::make_shared<const Contact>(
            Contact::fromJson(*fixture().storedRow("person.contact", caseId)));
        openView(other);
        HistoryTab* otherHistory = showSubTab<HistoryTab>(5);
        QSignalSpy otherLoaded(otherHistory, &HistoryTab::historyLoaded);
        otherHistory->refreshButton()->click();
        QVERIFY(otherLoaded.wait(TestWaits::receiptMs));
        QVERIFY(caseEntries(otherHistory->logEntries()).isEmpty());
    }
};

AUMIRA_TEST(TestRecordTabsInView)
#include "tst_record_tabs_in_view.moc"
