#include "await_task.h"
#include "focus_walk.h"
#include "form_tab_fixture.h"
#include "record_fixture.h"
#include "test_registry.h"
#include "web_form_support.h"

#include "config/themes/visual_theme.h"
#include "data/models/json_text.h"
#include "data/platform/dialog_presenter.h"
#include "data/platform/form_page.h"
#include "data/platform/toast_host.h"
#include "data/providers/tab_notifier.h"
#include "presentation/kit/focus_mark.h"
#include "presentation/kit/keyboard_rules.h"
#include "presentation/kit/list_detail_panes.h"
#include "presentation/pages/record/record_detail_view.h"
#include "presentation/widgets/message_area.h"
#include "presentation/widgets/record_tabs/forms/form_export_dialog.h"
#include "presentation/widgets/record_tabs/forms/form_tab.h"
#include "presentation/widgets/record_tabs/record_list_delegate.h"
#include "presentation/widgets/record_tabs/record_list_frame.h"
#include "presentation/widgets/shared/detail_row.h"
#include "presentation/widgets/snack_bar.h"
#include "presentation/widgets/tab_button.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>

// The forms tab used as a user does: inside the whole record view of a contact, in a window,
// with the page in a real web view and the test server behind it.
class TestFormTabInView : public QObject
{
    Q_OBJECT

private slots:
    void theWebEngineStartsWithTheFirstForm();
    void controlSSavesWhereverTheFocusIs();
    void narrowViewShowsThePageAndItsButtons();
    void exportShowsItsBar();
    void keyboardGoesThroughThePage_data();
    void keyboardGoesThroughThePage();
    void formsOpenedByKeysKeepTheFocus();
};

namespace {
constexpr int inViewTemplateId = 51;
constexpr int formsSubTab = 1;

const char inViewTemplate[] = "<html><head><title>Bilan</title></head><body>"
                              "<textarea name=\"motif\"></textarea>"
                              "</body></html>";

// Whether `widget` shows whole inside `view`: nothing of it cut by a scrolled pane or by the
// view's edges.
bool wholeInView(const QWidget* widget, const QWidget* view)
{
    if (!widget->isVisible() || widget->visibleRegion().boundingRect() != widget->rect())
        return false;
    return view->rect().contains(QRect(widget->mapTo(view, QPoint(0, 0)), widget->size()));
}

// Contact 12 open in a record view, inside a window of `width` × 800, its forms sub-tab shown.
class FormsInViewFixture : public RecordFixture
{
public:
    explicit FormsInViewFixture(int width = 1000, int height = 800, bool showForms = true)
    {
        storeFormTemplate(server().store(), tenant, inViewTemplateId, 6, "Bilan", inViewTemplate);
        loadReferenceData();
        const AppTab tab = openTab(seedContact(12, { { "lastname", "Bernard" } }));
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        view = RecordDetailView::create(&container(), tab, window.get());
        layout->addWidget(view);
        window->resize(width, height);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("The record view did not show");
        // The record is read again once shown, which brings the view back to its first sub-tab.
        TabNotifier* tabs = container().tabProvider();
        if (!QTest::qWaitFor(
                [&] {
                    const int index = tabs->state().indexOf(tab.id);
                    return index >= 0 && tabs->state().openedTabs.at(index).entity != tab.entity;
                },
                TestWaits::receiptMs))
            qWarning("The record was not read again");
        tabId = tab.id;
        forms = qobject_cast<FormTab*>(view->subTab(formsSubTab));
        if (showForms)
            QTest::mouseClick(view->button(formsSubTab), Qt::LeftButton);
    }
    ~FormsInViewFixture() { window.reset(); }

    // Opens the template as a new form and waits for its page.
    bool openNew()
    {
        FormModel formTemplate;
        formTemplate.id = inViewTemplateId;
        formTemplate.name = QStringLiteral("Bilan");
        formTemplate.html = QString::fromUtf8(inViewTemplate);
        formTemplate.idCategory = 6;
        QSignalSpy loaded(forms, &FormTab::pageLoaded);
        forms->createFromTemplate(formTemplate);
        return loaded.wait(TestWaits::heavyReceiptMs) || !loaded.isEmpty();
    }
    void typeInto(const char* name, const QString& text)
    {
        typeIntoPage(forms->page(), name, text);
    }
    std::vector<Json> filledForms() { return filledFormsOf(server().store(), inViewTemplateId); }
    AppTab appTab()
    {
        const TabState& tabs = container().tabProvider()->state();
        return tabs.openedTabs.at(tabs.indexOf(tabId));
    }

    InstalledWebFormPages pages;
    std::unique_ptr<QWidget> window;
    RecordDetailView* view = nullptr;
    FormTab* forms = nullptr;
    QString tabId;
};

QString storedMotif(const Json& row)
{
    const Json values = JsonText::parse(row.value("html", std::string("{}")));
    return QString::fromStdString(values.value("motif", std::string()));
}
} // namespace

// A record opened, its forms listed on screen, starts nothing of the web engine: no page and no
// profile (the page kept ready for a next tab comes with the profile). The first form opened
// starts it.
void TestFormTabInView::theWebEngineStartsWithTheFirstForm()
{
    FormsInViewFixture fixture;
    QVERIFY(fixture.forms);
    QTRY_VERIFY(fixture.forms->isVisible());
    awaitTask(fixture.forms->reload());
    QCOMPARE(fixture.view->currentIndex(), formsSubTab);
    QVERIFY(!fixture.forms->page());
    QVERIFY(!fixture.pages.webPages().spare());

    QVERIFY(fixture.openNew());
    QVERIFY(fixture.forms->page());
    QVERIFY(fixture.pages.webPages().spare());
    QVERIFY(fixture.forms->page()->widget()->isVisible());
}

// Control+S of the record view saves the form shown, with the focus in the page and with the
// focus in the list: the view's one binding of the key, no longer made ambiguous by a second one
// of the tab's.
void TestFormTabInView::controlSSavesWhereverTheFocusIs()
{
    FormsInViewFixture fixture;
    QVERIFY(fixture.forms);
    QCOMPARE(fixture.view->currentIndex(), formsSubTab);
    QVERIFY(fixture.openNew());
    fixture.typeInto("motif", QStringLiteral("Épaule"));
    QVERIFY(QTest::qWaitFor([&] { return fixture.appTab().formDirty; }, TestWaits::receiptMs));

    QSignalSpy saved(fixture.forms, &FormTab::saveFinished);
    fixture.env().dialogs().queueFormInfo(
        FormInfo { QStringLiteral("Bilan avril"), QString(), QStringLiteral("note"), true });
    QTest::keyClick(WebFormProbe::keyTarget(fixture.forms->page()), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(saved.wait(TestWaits::heavyReceiptMs));
    QCOMPARE(saved.last().at(0).toBool(), true);
    std::vector<Json> rows = fixture.filledForms();
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(storedMotif(rows.front()), QStringLiteral("Épaule"));
    QCOMPARE(rows.front().value("name", std::string()), "Bilan avril");
    // The details say when it was changed, as the stored row does.
    QString changedOn;
    for (const DetailRow* row : fixture.forms->detailsColumn()->findChildren<DetailRow*>()) {
        if (row->label() == QStringLiteral("Modifié le :"))
            changedOn = row->valueText();
    }
    QCOMPARE(changedOn, QDate::currentDate().toString(Qt::ISODate));

    // With the focus in the list, the same key saves the page shown, into the same row.
    fixture.typeInto("motif", QStringLiteral(" droite"));
    QAbstractItemView* list = fixture.forms->frame()->listView();
    QVERIFY(list);
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    fixture.env().dialogs().queueFormInfo(
        FormInfo { QStringLiteral("Bilan avril"), QString(), QStringLiteral("note"), true });
    QTest::keyClick(list, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(saved.wait(TestWaits::heavyReceiptMs));
    rows = fixture.filledForms();
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(storedMotif(rows.front()), QStringLiteral("Épaule droite"));
}

// At 1200 × 900 with both sidebars open the record view is about 480 pixels wide: the list goes
// above the page, whose print, PDF and "Sauvegarder" buttons and details show whole, with nothing
// to scroll sideways.
void TestFormTabInView::narrowViewShowsThePageAndItsButtons()
{
    FormsInViewFixture fixture(480);
    QVERIFY(fixture.forms);
    QVERIFY(fixture.openNew());
    for (const QWidget* tool : { static_cast<QWidget*>(fixture.forms->printButton()),
             static_cast<QWidget*>(fixture.forms->exportOneButton()),
             static_cast<QWidget*>(fixture.forms->saveButton()),
             static_cast<QWidget*>(fixture.forms->newButton()) })
        QTRY_VERIFY2(wholeInView(tool, fixture.view), qPrintable(tool->toolTip()));
    // The details column is built again once the page has loaded; its state chip shows whole.
    QTRY_VERIFY(std::ranges::any_of(
        fixture.forms->detailsColumn()->findChildren<QPushButton*>(), [&](const QPushButton* chip) {
            return wholeInView(chip, fixture.view) && chip->height() >= chip->sizeHint().height();
        }));
    const QWidget* page = fixture.forms->page()->widget();
    QVERIFY(page->isVisible());
    QVERIFY(fixture.view->rect().contains(
        QRect(page->mapTo(fixture.view, QPoint(0, 0)), page->size())));
    QVERIFY(page->height() >= 150);
    const QList<QScrollArea*> areas = fixture.forms->findChildren<QScrollArea*>();
    QVERIFY(std::none_of(areas.cbegin(), areas.cend(), [](const QScrollArea* area) {
        return area->isVisible() && area->horizontalScrollBar()->maximum() > 0;
    }));

    // Saved, the form has all its details: the page's pane keeps at least the height of the list
    // and details above it, and the state button is reached by the keyboard, whole.
    QSignalSpy saved(fixture.forms, &FormTab::saveFinished);
    fixture.env().dialogs().queueFormInfo(
        FormInfo { QStringLiteral("Bilan étroit"), QString(), QStringLiteral("note"), true });
    fixture.forms->requestSave();
    QVERIFY(saved.wait(TestWaits::heavyReceiptMs));
    QCOMPARE(saved.last().at(0).toBool(), true);
    const auto* panes = fixture.forms->findChild<ListDetailPanes*>();
    QVERIFY(panes);
    const QWidget* listPane = fixture.forms->findChild<QWidget*>(QStringLiteral("formListColumn"));
    const QWidget* pagePane = page;
    while (pagePane && pagePane->parentWidget() != panes)
        pagePane = pagePane->parentWidget();
    QVERIFY(listPane && pagePane);
    QTRY_VERIFY2(pagePane->height() + 1 >= listPane->height(),
        qPrintable(
            QStringLiteral("page %1, list %2").arg(pagePane->height()).arg(listPane->height())));
    QPushButton* chip = nullptr;
    QTRY_VERIFY((chip = fixture.forms->detailsColumn()->findChild<QPushButton*>()) != nullptr);
    fixture.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fixture.window.get()));
    chip->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(wholeInView(chip, fixture.view) && chip->height() >= chip->sizeHint().height());
}

// The PDF of the form shown: written, then announced by the bar "Fichier : " with "OUVRIR", in
// the window's real message area, like the other exports.
void TestFormTabInView::exportShowsItsBar()
{
    FormsInViewFixture fixture;
    auto area = std::make_unique<MessageArea>(fixture.window.get());
    QVERIFY(fixture.openNew());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bilan.pdf"));
    fixture.env().dialogOpener().whenOpens<FormExportDialog>([&path](FormExportDialog* dialog) {
        dialog->pathField()->setText(path);
        dialog->accept();
    });
    fixture.forms->exportOneButton()->click();
    SnackBar* bar = area->snackBar();
    QTRY_VERIFY(bar->isVisible());
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(bar->message(), QStringLiteral("Fichier : bilan.pdf"));
    QCOMPARE(bar->actionButton()->text(), QStringLiteral("OUVRIR"));
    // Still there a moment later, and beside the view, not over it.
    QTest::qWait(300);
    QVERIFY(bar->isVisible());
    QCOMPARE(fixture.view->geometry().bottom() + 1, bar->y());
    QTest::mouseClick(bar->actionButton(), Qt::LeftButton);
    QTRY_COMPARE(fixture.env().fileOpener().opened, QStringList { path });
    QVERIFY(!bar->isVisible());
    area.reset();
    scaffoldMessengerKey().attach(&fixture.env().toasts());
}

void TestFormTabInView::keyboardGoesThroughThePage_data()
{
    QTest::addColumn<AppTheme>("look");
    QTest::newRow("dark") << AppTheme::dark;
    QTest::newRow("light") << AppTheme::light;
}

// A form page at the size of a 1200 × 900 window with both sidebars open, from the keyboard:
// the page takes the focus when it is shown; Tab goes from the list into the page and out of it
// to "Imprimer", the PDF button and "Sauvegarder"; Shift+Tab from the page's first field goes
// back to the list; every control is reached both ways with its mark at 3:1; and the page keeps
// a useful height, at least that of the list and details above it.
void TestFormTabInView::keyboardGoesThroughThePage()
{
    QFETCH(AppTheme, look);
    const FocusWalk::ProgramLook programLook(look);
    FormsInViewFixture fixture(480, 840);
    QVERIFY(fixture.forms);
    fixture.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fixture.window.get()));
    fixture.forms->newButton()->setFocus(Qt::TabFocusReason);
    QVERIFY(fixture.openNew());
    QWidget* page = WebFormProbe::keyTarget(fixture.forms->page());
    QTRY_COMPARE(QApplication::focusWidget(), page);

    // The page is at least as tall as the details and the list at its least (one row), which
    // gives up its rows before the page gives up its height.
    QWidget* shownPage = fixture.forms->page()->widget();
    QCOMPARE(fixture.forms->frame()->listView()->minimumHeight(), RecordListDelegate::rowHeight);
    QTRY_VERIFY2(shownPage->height()
            >= RecordListDelegate::rowHeight + fixture.forms->detailsColumn()->height(),
        qPrintable(QStringLiteral("page %1 px, details %2 px")
                       .arg(shownPage->height())
                       .arg(fixture.forms->detailsColumn()->height())));

    const FocusWalk::Result walked
        = FocusWalk::walk(fixture.window.get(), fixture.forms->newButton(),
            [shownPage](QWidget* stop) { return shownPage->isAncestorOf(stop); });
    QVERIFY2(walked.faults.isEmpty(), qPrintable(walked.faults.join(QLatin1Char('\n'))));
    const qsizetype inPage = walked.stops.indexOf(page);
    QVERIFY(inPage > 0);
    QVERIFY2(fixture.forms->frame()->isAncestorOf(walked.stops.at(inPage - 1)),
        qPrintable(FocusWalk::stopName(walked.stops.at(inPage - 1))));
    for (QWidget* tool : { static_cast<QWidget*>(fixture.forms->printButton()),
             static_cast<QWidget*>(fixture.forms->exportOneButton()),
             static_cast<QWidget*>(fixture.forms->saveButton()) })
        QVERIFY2(walked.stops.indexOf(tool) > inPage, qPrintable(FocusWalk::stopName(tool)));
}

// FORMULAIRES opened from the keyboard leaves the focus on a control in view: the keys keep
// working without a click.
void TestFormTabInView::formsOpenedByKeysKeepTheFocus()
{
    FormsInViewFixture fixture(480, 840, false);
    fixture.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fixture.window.get()));
    TabButton* formsButton = fixture.view->button(formsSubTab);
    formsButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(formsButton, Qt::Key_Return);
    QTRY_COMPARE(fixture.view->currentIndex(), formsSubTab);
    QTRY_VERIFY(fixture.forms->isVisible());
    // The web view would do what it does on its first showing from the event loop: let it.
    QTest::qWait(200);
    QTRY_VERIFY(QApplication::focusWidget());
    QWidget* focused = QApplication::focusWidget();
    QVERIFY2(focused->isVisible() && focused->window() == fixture.window.get(),
        qPrintable(FocusWalk::stopName(focused)));
    // Tab moves on from there.
    QTest::keyClick(focused, Qt::Key_Tab);
    QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget() != focused);

    // A form opened (as after "Nouveau" and the choice of a template): the focus goes into its
    // page, and Tab into its first field.
    fixture.forms->newButton()->setFocus(Qt::TabFocusReason);
    QVERIFY(fixture.openNew());
    QWidget* page = WebFormProbe::keyTarget(fixture.forms->page());
    QTRY_COMPARE(QApplication::focusWidget(), page);
    QTest::keyClick(page, Qt::Key_Tab);
    QTRY_COMPARE(WebFormProbe::evaluate(fixture.forms->page(),
                     QStringLiteral("document.activeElement && document.activeElement.name"))
                     .toString(),
        QStringLiteral("motif"));
}

AUMIRA_TEST(TestFormTabInView)
#include "tst_form_tab_in_view.moc"
