/*
 * Drives the forms tab from outside, through its buttons, list and slots, then checks what the
 * user would see and what the test server has stored. Each test but the last builds a fixture of
 * its own holding the container, server, recorded dialogs and toasts, and one open tab, so no test
 * leans on another's rows. Pages, dialogs and saves answer through the event loop: an answer is
 * queued and a signal spy set before the action, and the results are read only after the wait. The
 * PDF tests export to a temporary folder and read the result back with external programs, except
 * the last, which renders pages in memory with Qt.
 */
#include "await_task.h"
#include "form_tab_fixture.h"
#include "log_capture.h"
#include "record_fixture.h"
#include "test_registry.h"
#include "web_form_support.h"

#include "data/models/json_text.h"
#include "data/platform/dialog_presenter.h"
#include "data/platform/toast_host.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/session_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/tab_notifier.h"
#include "data/services/app_logger.h"
#include "data/services/bounded_log.h"
#include "presentation/kit/failed_load_panel.h"
#include "presentation/web/message_budget.h"
#include "presentation/web/spare_form_page.h"
#include "presentation/web/web_form_page.h"
#include "presentation/widgets/record_tabs/date_window_dialog.h"
#include "presentation/widgets/record_tabs/forms/form_pdf.h"
#include "presentation/widgets/record_tabs/forms/form_tab.h"
#include "presentation/widgets/record_tabs/record_list_delegate.h"
#include "presentation/widgets/record_tabs/record_list_frame.h"
#include "presentation/widgets/shared/detail_row.h"
#include "utils/picture_reader.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPdfDocument>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <nlohmann/json.hpp>

// The forms tab on the test server, with the page in a real web view.
class TestFormTab : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests, so a new test has to be declared in this section to
    // run at all.
    void typedValuesAreSavedThenUpdated();
    // A slot ending in "_data" is not a test: it fills the rows for the slot of the same name,
    // which then runs once for each row. Both names must change together.
    void failedSaveIsToldAndKeepsThePage_data();
    void failedSaveIsToldAndKeepsThePage();
    void aSecondTabShowsAndSavesItsOwnRecord();
    void editsBeforeTheStartUpDoNotMarkTheTab();
    void onlyTheAskedValuesAreSaved();
    void cancelledSaveKeepsTheMarkAndAnInactiveFormStaysInactive();
    void replacingAnEditedPageAsksFirst();
    void formWithoutItsTemplateSaysSo();
    void listFollowsItsWindowAndKeepsTheSelection();
    void listTakesTheHeightWhileNoFormIsOpen();
    void authorShownByItsLogin_data();
    void authorShownByItsLogin();
    void pdfListsTheValuesInTheirOrder();
    void longExportHasTheFooterOnEveryPage();
    void pdfPrintsPicturesAtTheirPrintedSize();
    void theNextTabOpensOnThePageKeptReady();
    void aPageThatFloodsTheHostIsStopped();
    void aPageHungAfterLoadingIsToldAtTheSave();
    void pdfPageIsTheSameInEveryLook();
};

namespace {
// The keys come back in the order the parsed object iterates them. The caller expects
// "person.lastname", "motif", "accord", which is not alphabetical, so the check holds only while
// Json keeps insertion order; a sorting object type would put "accord" first.
QStringList jsonKeys(const std::string& text)
{
    QStringList keys;
    const Json values = JsonText::parse(text);
    for (const auto& [key, value] : values.items())
        keys << QString::fromStdString(key);
    return keys;
}
} // namespace

// Follows one form through its life: created, typed in, saved as a new row, saved again into the
// same row, left, and reopened from the list.
void TestFormTab::typedValuesAreSavedThenUpdated()
{
    FormTabFixture fixture;
    QVERIFY(fixture.openNew());
    QVERIFY(!fixture.tab->isPageLoading());
    // The star is shown before anything is typed, while formDirty is still false: it belongs to
    // the form not stored yet, not to the edit mark.
    QCOMPARE(fixture.tab->headerTitle()->text(), QStringLiteral("Accueil *"));
    QVERIFY(!fixture.appTab().formDirty);
    // The contact's last name comes from the defaults.
    QCOMPARE(fixture.fieldValue("person.lastname"), QStringLiteral("Bernard"));

    fixture.typeInto("motif", QStringLiteral("Dos"));
    // The mark comes from the page's own message, which needs the event loop, so it is waited for
    // rather than read straight after the typing.
    QVERIFY(QTest::qWaitFor([&] { return fixture.appTab().formDirty; }, TestWaits::receiptMs));

    // The record view's Control+S (pressed in the page of a whole record view elsewhere).
    fixture.env().dialogs().queueFormInfo(FormInfo {
        QStringLiteral("Accueil mars"), QStringLiteral("Première"), QStringLiteral("note"), true });
    // Set before the save starts so that its signal cannot be missed. The same spy serves the
    // second save too: wait() counts only signals that arrive during it, and last() reads the
    // newest.
    QSignalSpy saved(fixture.tab.get(), &FormTab::saveFinished);
    fixture.tab->saveShown();
    QVERIFY(saved.wait(TestWaits::heavyReceiptMs));
    QCOMPARE(saved.last().at(0).toBool(), true);
    std::vector<Json> rows = fixture.filledForms();
    QCOMPARE(rows.size(), size_t(1));
    const Json first = rows.front();
    // The "html" column holds the typed values as a JSON object, not markup.
    const std::string values = first.value("html", std::string());
    // The page's order, kept through the save.
    QCOMPARE(jsonKeys(values), QStringList({ "person.lastname", "motif", "accord" }));
    QCOMPARE(JsonText::parse(values)["motif"].get<std::string>(), "Dos");
    QCOMPARE(first.value("name", std::string()), "Accueil mars");
    QCOMPARE(first.value("resource", std::string()), "person");
    QCOMPARE(first.value("id_resource", 0), 12);
    // The dialog's last field, true here, is the active switch; it is stored the other way round,
    // as is_deleted 0.
    QCOMPARE(first.value("is_deleted", -1), 0);
    QCOMPARE(first.value("userid_create", 0), 4);
    QVERIFY(!fixture.appTab().formDirty);
    QVERIFY(fixture.appTab().formJustSaved);
    // After the first save the open form must carry the id the server gave its row. The second
    // save depends on it: without the id it would add a row instead of updating this one.
    QCOMPARE(fixture.tab->selectedForm()->id.value_or(0), first.value("id", 0));
    QCOMPARE(fixture.tab->headerTitle()->text(), QStringLiteral("Accueil mars"));
    QCOMPARE(fixture.tab->frame()->rows().size(), qsizetype(1));
    QCOMPARE(fixture.env().toasts().toasts().last().message,
        QStringLiteral("Formulaire sauvegardé avec succès !"));

    // A second save, with the button, updates the same row.
    fixture.typeInto("motif", QStringLiteral(" et genou"));
    // Every save opens the dialog again, so each one needs its own queued answer.
    fixture.env().dialogs().queueFormInfo(FormInfo {
        QStringLiteral("Accueil mars"), QStringLiteral("Première"), QStringLiteral("note"), true });
    fixture.tab->saveButton()->click();
    QVERIFY(saved.wait(TestWaits::heavyReceiptMs));
    rows = fixture.filledForms();
    // Still one row, with the id of the first save: the count and the id together prove an update
    // and not a second insert.
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(rows.front().value("id", 0), first.value("id", 0));
    QCOMPARE(JsonText::parse(rows.front().value("html", std::string()))["motif"].get<std::string>(),
        "Dos et genou");

    // Reopened from the list after another page, the page shows what was saved.
    QVERIFY(!fixture.appTab().formDirty);
    QVERIFY(fixture.openNew());
    // An empty field here shows that the new form starts afresh, so the text found after reopening
    // can only come from the stored row.
    QCOMPARE(fixture.fieldValue("motif"), QString());
    // Created after openNew, so the load of the new form is not taken for the load of the listed
    // one.
    QSignalSpy loaded(fixture.tab.get(), &FormTab::pageLoaded);
    fixture.tab->openListedForm(0);
    QVERIFY(loaded.wait(TestWaits::heavyReceiptMs));
    QCOMPARE(fixture.fieldValue("motif"), QStringLiteral("Dos et genou"));
}

void TestFormTab::failedSaveIsToldAndKeepsThePage_data()
{
    // "red" is the whole notice expected. Empty means that no red notice may show, because the
    // refusal is told by the session announcement instead.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("red");
    const QString heading = QStringLiteral("Erreur lors de la sauvegarde du formulaire ! ");
    // With a bare status the notice uses the program's own words and the number; when the answer
    // carries a message, as in the 403 row, that message is shown instead.
    QTest::newRow("500") << 500 << heading + "Le serveur a rencontré une erreur (500).";
    QTest::newRow("403 with a reason") << 403 << heading + "Formulaires en lecture seule";
    QTest::newRow("401") << 401 << QString();
}

// A refused save shows no success, stores nothing and keeps the page as typed; it is told once
// (a red notice in words, or the session announcement naming the form), and "ROUVRIR" asks the
// page again with the dialog as it was answered.
void TestFormTab::failedSaveIsToldAndKeepsThePage()
{
    QFETCH(int, status);
    QFETCH(QString, red);
    FormTabFixture fixture;
    QVERIFY(fixture.openNew());
    fixture.typeInto("motif", QStringLiteral("Dos"));
    QVERIFY(QTest::qWaitFor([&] { return fixture.appTab().formDirty; }, TestWaits::receiptMs));
    testserver::TestServer& server = fixture.server();
    // Only this row needs a body with a reason in it; the other statuses are plain failures.
    // Either way one request is affected, so the retry further down reaches the server normally.
    if (status == 403)
        server.replyNext("/object/save",
            { 403,
                R"({"type":"error","success":false,"message":"Formulaires en lecture seule"})" });
    else
        server.failNext("/object/save", status);
    const FormInfo typed { QStringLiteral("Accueil mars"), QStringLiteral("Première"),
        QStringLiteral("note"), true };
    fixture.env().dialogs().queueFormInfo(typed);
    QSignalSpy saved(fixture.tab.get(), &FormTab::saveFinished);
    fixture.tab->saveButton()->click();
    QVERIFY(saved.wait(TestWaits::heavyReceiptMs));
    QCOMPARE(saved.last().at(0).toBool(), false);
    ToastRecorder& toasts = fixture.env().toasts();
    QVERIFY(toasts.messages(ToasterColor::green).isEmpty());
    QCOMPARE(
        toasts.messages(ToasterColor::red), red.isEmpty() ? QStringList() : QStringList { red });
    // Two conditions that must agree: for 401 both are true, for 500 and 403 both are false. A
    // session refused on a 500 would fail here, and so would a 401 that left the session as it
    // was.
    QCOMPARE(fixture.container().sessionProvider()->state() == SessionState::SessionRefused,
        red.isEmpty());
    QVERIFY(fixture.filledForms().empty());
    QCOMPARE(fixture.fieldValue("motif"), QStringLiteral("Dos"));
    // Title and mark are as before the save: a refused form still counts as new and edited, so a
    // later save can try again.
    QCOMPARE(fixture.tab->headerTitle()->text(), QStringLiteral("Accueil *"));
    QVERIFY(fixture.appTab().formDirty);
    // The 401 row ends here, since it has no red bar and so no action to run. The unsaved work is
    // named after what was typed in the dialog, "Accueil mars", not after the template.
    if (red.isEmpty()) {
        QCOMPARE(fixture.container().failureReporter()->unsavedWork(),
            QStringList { "le formulaire « Accueil mars »" });
        return;
    }
    // The index is kept because the retry adds toasts of its own: constLast() would then be
    // another toast, and the bar's hidden flag must be read again at its own place.
    const qsizetype barIndex = toasts.toasts().size() - 1;
    const ToastRecorder::Toast bar = toasts.toasts().constLast();
    QVERIFY(bar.action);
    QCOMPARE(bar.action->label, QStringLiteral("ROUVRIR"));
    // The retry shows the dialog once more and needs another answer; the first one was used up by
    // the refused save.
    fixture.env().dialogs().queueFormInfo(typed);
    bar.action->run();
    QVERIFY(saved.wait(TestWaits::heavyReceiptMs));
    QCOMPARE(saved.last().at(0).toBool(), true);
    // formInfos() records what each dialog was opened with, so this equality shows that the retry
    // offers the answers given before rather than a blank dialog.
    QCOMPARE(fixture.env().dialogs().formInfos().constLast(), typed);
    const std::vector<Json> rows = fixture.filledForms();
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(JsonText::parse(rows.front().value("html", std::string()))["motif"].get<std::string>(),
        "Dos");
    QCOMPARE(rows.front().value("name", std::string()), "Accueil mars");
    // Stored at last: the failure's bar no longer stands.
    QVERIFY(toasts.toasts().at(barIndex).hidden);
}

// A second forms tab shows its own record and saves it, while the first tab keeps its own.
void TestFormTab::aSecondTabShowsAndSavesItsOwnRecord()
{
    FormTabFixture fixture;
    QVERIFY(fixture.openNew());
    // The first tab is moved out to stay alive while the fixture's helpers turn to the second.
    // Declared after the fixture, it is also destroyed before it, so the tab never outlives the
    // container it works with.
    const std::unique_ptr<FormTab> firstTab = std::move(fixture.tab);
    // The contact and the tab id are changed before reopenTab, so that the tab built there belongs
    // to record 13.
    fixture.contact = fixture.seedContact(13, { { "lastname", "Martin" } });
    fixture.tabId = fixture.openTab(fixture.contact).id;
    fixture.reopenTab();
    QVERIFY(fixture.tab->page() != firstTab->page());
    QVERIFY(fixture.openNew());
    QCOMPARE(fixture.fieldValue("person.lastname"), QStringLiteral("Martin"));
    // Read straight from the first page, because fieldValue looks at the fixture's current tab,
    // which is now the second.
    QCOMPARE(WebFormProbe::evaluate(firstTab->page(),
                 QStringLiteral("document.getElementsByName('person.lastname')[0].value")),
        QVariant(QStringLiteral("Bernard")));

    fixture.typeInto("motif", QStringLiteral("Épaule"));
    fixture.env().dialogs().queueFormInfo(
        FormInfo { QStringLiteral("Accueil avril"), QString(), QString(), true });
    QSignalSpy saved(fixture.tab.get(), &FormTab::saveFinished);
    fixture.tab->saveShown();
    QVERIFY(saved.wait(TestWaits::heavyReceiptMs));
    QCOMPARE(saved.last().at(0).toBool(), true);
    const std::vector<Json> rows = fixture.filledForms();
    // One row in all: saving the second tab must not store the first tab's form along with it.
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(rows.front().value("id_client", 0), FormTabFixture::tenant);
    QCOMPARE(rows.front().value("resource", std::string()), "person");
    QCOMPARE(rows.front().value("id_resource", 0), 13);
    const Json values = JsonText::parse(rows.front().value("html", std::string()));
    QCOMPARE(values["person.lastname"].get<std::string>(), "Martin");
    // Compared as QString because the text has an accent: the JSON string is UTF-8 and is decoded
    // first.
    QCOMPARE(QString::fromStdString(values["motif"].get<std::string>()), QStringLiteral("Épaule"));
}

// The script sits in the page's head, so its message leaves while the document is still being
// parsed, before the page can be loaded. Such an edit comes from the page starting up and not from
// the user, and must leave formDirty false.
void TestFormTab::editsBeforeTheStartUpDoNotMarkTheTab()
{
    // A template that reports an edit while its page is still starting.
    FormTabFixture fixture("<html><head><script>window.chrome.webview.postMessage("
                           "{ state: 'FORM_DIRTY', name: 'x', value: '1' });</script></head>"
                           "<body><input name=\"motif\"></body></html>");
    // Saving is offered only with a form open: the button is hidden here and visible at the end of
    // the test.
    QVERIFY(!fixture.tab->saveButton()->isVisible());
    QVERIFY(fixture.openNew());
    // No signal tells that a message was ignored, so a late mark is given 200 ms to appear before
    // the flag is read.
    QTest::qWait(200);
    QVERIFY(!fixture.appTab().formDirty);
    QVERIFY(fixture.tab->saveButton()->isVisible());
}

// A page cannot open the save dialog by itself: values it posts unasked are logged and ignored,
// and of the host's request only the first answer is taken, so one dialog shows per request.
void TestFormTab::onlyTheAskedValuesAreSaved()
{
    // The template replaces postMessage with a wrapper that sends any message without a "state"
    // three times, while "PAGE_LOADED", which has one, goes once. The six timed values use the
    // original function, so each of them goes once too.
    FormTabFixture fixture;
    FormModel pushy = fixture.formTemplate();
    pushy.html = QStringLiteral(
        "<html><head><script>"
        "var post = window.chrome.webview.postMessage;"
        "window.chrome.webview.postMessage = function (message) {"
        "  post(message);"
        "  if (!message.state) { post(message); post(message); }"
        "};"
        "window.addEventListener('load', function () {"
        "  for (var i = 0; i < 6; ++i) setTimeout(function () { post({ motif: 'seul' }); }, 10 * "
        "i);"
        "});"
        "</script></head><body><textarea name=\"motif\"></textarea></body></html>");
    // Set up before the page is created, because the unasked values are logged while it loads.
    const LogCapture log;
    QSignalSpy loaded(fixture.tab.get(), &FormTab::pageLoaded);
    fixture.tab->createFromTemplate(pushy);
    // The page object exists as soon as the call returns, before its content has loaded. That
    // leaves time to attach the spy and count from the very first message.
    QVERIFY(fixture.tab->page());
    QSignalSpy posted(fixture.tab->page(), &FormPage::messagePosted);
    QVERIFY(loaded.wait(TestWaits::heavyReceiptMs));
    // "PAGE_LOADED" and the six unasked values.
    QTRY_COMPARE_WITH_TIMEOUT(posted.size(), 7, TestWaits::heavyReceiptMs);
    // Six sets of values have reached the host by now, yet no dialog has opened, because no save
    // was asked for.
    QVERIFY(fixture.env().dialogs().formInfos().isEmpty());

    fixture.env().dialogs().queueFormInfo(
        FormInfo { QStringLiteral("Accueil"), QString(), QString(), true });
    QSignalSpy saved(fixture.tab.get(), &FormTab::saveFinished);
    fixture.tab->requestSave();
    QVERIFY(saved.wait(TestWaits::heavyReceiptMs));
    // The seven messages so far plus the answer sent three times make ten. The two extra copies
    // may arrive after the save has finished, so they are waited for before the dialogs and rows
    // are counted.
    QTRY_COMPARE_WITH_TIMEOUT(posted.size(), 10, TestWaits::heavyReceiptMs);
    QCOMPARE(fixture.env().dialogs().formInfos().size(), qsizetype(1));
    QCOMPARE(fixture.filledForms().size(), size_t(1));
    // Eight ignored: the log tells the first few, and that it leaves out the others.
    const QString ignored = QStringLiteral("Message de la page ignoré");
    // The " : " keeps this count to the lines that quote a message. The line about the omitted
    // ones has the same words but goes on with " » suivantes omises", and is counted apart.
    QCOMPARE(log.count(ignored + QStringLiteral(" : ")), BoundedLog::defaultPerKind);
    QCOMPARE(
        log.count(QStringLiteral("Lignes « ") + ignored + QStringLiteral(" » suivantes omises")),
        1);
}

// Covers both ends of the save dialog on a form stored as inactive: cancelled, then confirmed
// exactly as it was shown.
void TestFormTab::cancelledSaveKeepsTheMarkAndAnInactiveFormStaysInactive()
{
    FormTabFixture fixture;
    // is_deleted 1 makes the form inactive: it is listed once the inactive box is ticked, which
    // loads the list again.
    fixture.server().store().insert("public.form",
        { { "id", 70 }, { "id_client", RecordFixture::tenant }, { "is_deleted", 1 },
            { "name", "Ancien" }, { "html", R"({"motif":"vieux"})" }, { "id_form", formTemplateId },
            { "resource", "person" }, { "id_resource", 12 },
            { "date", QDate::currentDate().toString(Qt::ISODate).toStdString() } });
    QSignalSpy listed(fixture.tab.get(), &FormTab::formsLoaded);
    fixture.tab->inactiveBox()->setChecked(true);
    QVERIFY(listed.wait(TestWaits::receiptMs));
    QCOMPARE(fixture.tab->frame()->rows().size(), qsizetype(1));
    QSignalSpy loaded(fixture.tab.get(), &FormTab::pageLoaded);
    fixture.tab->openListedForm(0);
    QVERIFY(loaded.wait(TestWaits::heavyReceiptMs));
    fixture.typeInto("motif", QStringLiteral("!"));
    QVERIFY(QTest::qWaitFor([&] { return fixture.appTab().formDirty; }, TestWaits::receiptMs));

    // Cancelled: nothing saved, the mark stays.
    QSignalSpy saved(fixture.tab.get(), &FormTab::saveFinished);
    // An empty answer stands for a cancelled dialog.
    fixture.env().dialogs().queueFormInfo(std::nullopt);
    fixture.tab->requestSave();
    // A cancelled save emits no saveFinished, so the dialog's own record is what can be waited
    // for. The short pause after it leaves room for a signal that should not come.
    QVERIFY(QTest::qWaitFor(
        [&] { return fixture.env().dialogs().formInfos().size() == 1; }, TestWaits::receiptMs));
    QTest::qWait(100);
    QVERIFY(saved.isEmpty());
    QVERIFY(fixture.appTab().formDirty);
    QCOMPARE(fixture.env().dialogs().formInfos().last().isActive, false);

    // Saved with the switch as it was shown: still inactive.
    FormInfo kept = fixture.env().dialogs().formInfos().last();
    fixture.env().dialogs().queueFormInfo(kept);
    fixture.tab->requestSave();
    QVERIFY(saved.wait(TestWaits::heavyReceiptMs));
    const std::optional<Json> row = fixture.storedRow("public.form", 70);
    QVERIFY(row);
    // Read by id rather than through filledForms, to see that row 70 itself was updated and is
    // still inactive.
    QCOMPARE(row->value("is_deleted", -1), 1);
    QCOMPARE(
        JsonText::parse(row->value("html", std::string()))["motif"].get<std::string>(), "vieux!");
}

// Typed values are dropped only once the user agrees: another form from the list asks the
// question of an editor closed with changes, the open form's row reloads nothing, and the form
// mark leaves with the page it belonged to, so that Control+S saves no untouched form.
void TestFormTab::replacingAnEditedPageAsksFirst()
{
    FormTabFixture fixture;
    const QDate today = QDate::currentDate();
    fixture.storeForm(80, today);
    fixture.storeForm(81, today);
    // The rows are stored after the fixture has built its tab, so the tab is reopened to list
    // them.
    fixture.reopenTab();
    QSignalSpy loaded(fixture.tab.get(), &FormTab::pageLoaded);
    // The frame's signal is emitted by hand, with a form id and not a row number, as if the user
    // had clicked that row.
    emit fixture.tab->frame()->rowActivated(80);
    QVERIFY(loaded.wait(TestWaits::heavyReceiptMs));
    fixture.typeInto("motif", QStringLiteral("Dos"));
    QVERIFY(QTest::qWaitFor([&] { return fixture.appTab().formDirty; }, TestWaits::receiptMs));

    // The open form's row again: nothing reloads, nothing is asked.
    loaded.clear();
    emit fixture.tab->frame()->rowActivated(80);
    // Here the wait must run out: half a second without a load is the pass. The typed text read
    // just after also shows that the page was not replaced.
    QVERIFY(!loaded.wait(500));
    QVERIFY(!fixture.tab->isPageLoading());
    QCOMPARE(fixture.fieldValue("motif"), QStringLiteral("Dos"));
    QVERIFY(fixture.env().dialogs().confirmations().isEmpty());

    // Another form, the question answered no: the page and its mark stay.
    fixture.env().dialogs().queueConfirmation(false);
    emit fixture.tab->frame()->rowActivated(81);
    // The question opens through the event loop, so its record is polled instead of being read at
    // once.
    QTRY_COMPARE(fixture.env().dialogs().confirmations().size(), 1);
    const ConfirmationRequest asked = fixture.env().dialogs().confirmations().first();
    QCOMPARE(asked.title, QStringLiteral("Modifications non enregistrées"));
    QCOMPARE(asked.confirmLabel, QStringLiteral("Fermer"));
    QVERIFY(!loaded.wait(300));
    QCOMPARE(fixture.tab->selectedForm()->id.value_or(0), 80);
    // Refusing has to leave the list on 80 as well; a selection on 81 would point to a form that
    // is not the one shown.
    QCOMPARE(fixture.tab->frame()->selectedId(), std::optional<int>(80));
    QCOMPARE(fixture.fieldValue("motif"), QStringLiteral("Dos"));
    QVERIFY(fixture.appTab().formDirty);

    // Answered yes: the other form, without the mark; Control+S then saves nothing.
    fixture.env().dialogs().queueConfirmation(true);
    // The same row as before now goes through, because the queued answer is yes; the load that
    // follows shows that the page was replaced.
    emit fixture.tab->frame()->rowActivated(81);
    QVERIFY(loaded.wait(TestWaits::heavyReceiptMs));
    QCOMPARE(fixture.tab->selectedForm()->id.value_or(0), 81);
    QVERIFY(!fixture.appTab().formDirty);
    QSignalSpy saved(fixture.tab.get(), &FormTab::saveFinished);
    // saveShown stands for Control+S and leaves an unmarked form alone. No dialog opens and row 81
    // keeps its "{}", so a mark left over from form 80 would show up here as a save.
    fixture.tab->saveShown();
    QVERIFY(!saved.wait(500));
    QVERIFY(fixture.env().dialogs().formInfos().isEmpty());
    QCOMPARE(fixture.storedRow("public.form", 81)->value("html", std::string()), "{}");
}

// The row points to template 999, which is not in the store, so there is no page to show for it.
void TestFormTab::formWithoutItsTemplateSaysSo()
{
    FormTabFixture fixture;
    fixture.server().store().insert("public.form",
        { { "id", 71 }, { "id_client", RecordFixture::tenant }, { "is_deleted", 0 },
            { "name", "Orphelin" }, { "html", "{}" }, { "id_form", 999 }, { "resource", "person" },
            { "id_resource", 12 },
            { "date", QDate::currentDate().toString(Qt::ISODate).toStdString() } });
    // The row was added after the tab had listed its forms, so the list is loaded again and
    // awaited before it is opened by position.
    awaitTask(fixture.tab->reload());
    QCOMPARE(fixture.tab->frame()->rows().size(), qsizetype(1));
    fixture.tab->openListedForm(0);
    // Checked without any wait: the refusal has to come within the call itself, with no form left
    // selected and an orange toast as the notice.
    QVERIFY(!fixture.tab->selectedForm());
    QCOMPARE(fixture.env().toasts().toasts().last().kind, ToasterColor::orange);
}

// Three forms are dated today, two months ago and six months ago, and three windows each let a
// different set through: 80 and 81, then all three, then 82 alone. Form 81 stays selected
// throughout.
void TestFormTab::listFollowsItsWindowAndKeepsTheSelection()
{
    FormTabFixture fixture;
    const QDate today = QDate::currentDate();
    fixture.storeForm(80, today);
    fixture.storeForm(81, today.addMonths(-2));
    fixture.storeForm(82, today.addMonths(-6));
    // The forms' own window setting: four months back.
    SettingsState2 settings = fixture.container().appSettingsProvider()->state().value();
    OrderedTextMap raw = settings.appSettings.rawSettings;
    raw.insert(QStringLiteral("form.period.month.before"), QStringLiteral("4"));
    settings.appSettings = AppSettings(settings.appSettings.appTheme, raw);
    fixture.container().appSettingsProvider()->setState(AsyncValue<SettingsState2>::data(settings));
    fixture.reopenTab();
    RecordListFrame* frame = fixture.tab->frame();
    // The window starts at midnight, so a form dated exactly four months back is still inside it.
    QCOMPARE(
        frame->window().start, QDateTime(RecordListRules::monthsBefore(today, 4), QTime(0, 0)));
    QVERIFY(frame->condition().contains(QStringLiteral("(date >= '")));
    QCOMPARE(fixture.listedIds(), QList<int>({ 80, 81 }));

    fixture.tab->openListedFormById(81);
    QCOMPARE(fixture.tab->selectedForm()->id.value_or(0), 81);
    QCOMPARE(frame->selectedId(), std::optional<int>(81));

    // "Effacer le filtre": twelve months back, whatever the setting.
    QSignalSpy listed(fixture.tab.get(), &FormTab::formsLoaded);
    // Twelve months back takes in form 82, six months old, which the four-month setting had kept
    // out.
    frame->clearButton()->click();
    QVERIFY(listed.wait(TestWaits::receiptMs));
    QCOMPARE(fixture.listedIds(), QList<int>({ 80, 81, 82 }));
    QCOMPARE(frame->selectedId(), std::optional<int>(81));

    // A window picked with the date button; the selection waits, unlisted, for its row.
    const QDate from = today.addMonths(-7);
    const QDate to = today.addMonths(-5);
    // The handler is registered before the click, because it has to fill in and accept the dialog
    // as it opens. The dates are captured by value, so it does not depend on these locals.
    fixture.env().dialogOpener().whenOpens<DateWindowDialog>([from, to](DateWindowDialog* dialog) {
        dialog->startEdit()->setDate(from);
        dialog->endEdit()->setDate(to);
        dialog->accept();
    });
    frame->windowButton()->click();
    QVERIFY(listed.wait(TestWaits::receiptMs));
    QCOMPARE(fixture.listedIds(), QList<int>({ 82 }));
    // Form 81 is out of the list but is still the one open in the tab, so the frame keeps its id
    // instead of dropping it or moving to 82.
    QCOMPARE(frame->selectedId(), std::optional<int>(81));
    QCOMPARE(frame->windowButton()->text(),
        from.toString(Qt::ISODate) + QStringLiteral(" - ") + to.toString(Qt::ISODate));
}

// In a view too narrow for the list beside the page, with no form open, the list takes the height
// that the page's hint does not need: its forms show, not one row of them. A form opened, the page
// takes its height back.
void TestFormTab::listTakesTheHeightWhileNoFormIsOpen()
{
    FormTabFixture fixture;
    const QDate today = QDate::currentDate();
    for (int id = 80; id < 85; ++id)
        fixture.storeForm(id, today);
    fixture.reopenTab();
    QCOMPARE(fixture.listedIds().size(), 5);
    fixture.tab->resize(480, 800);
    const QListView* list = fixture.tab->frame()->listView();
    // Polled, because the layout follows the resize through the event loop. All five rows, 80 to
    // 84, must fit in the viewport without scrolling; on failure the height found is printed.
    QTRY_VERIFY2(list->viewport()->height() >= 5 * RecordListDelegate::rowHeight,
        qPrintable(QString::number(list->viewport()->height())));

    QVERIFY(fixture.openNew());
    QWidget* page = fixture.tab->page()->widget();
    // The same narrow width, now with a form open: the page must end up taller than the list, the
    // reverse of the state before.
    QTRY_VERIFY2(page->height() > list->height(),
        qPrintable(
            QStringLiteral("page %1 px, list %2 px").arg(page->height()).arg(list->height())));
}

void TestFormTab::authorShownByItsLogin_data()
{
    QTest::addColumn<int>("author");
    QTest::addColumn<QString>("shown");
    // User 4 is the one the fixture is signed in as, stored as userid_create by the save test; 999
    // has no reference user, so the fallback "S/O" is expected.
    QTest::newRow("a reference user") << 4 << QStringLiteral("claire");
    QTest::newRow("not among the reference users") << 999 << QStringLiteral("S/O");
}

void TestFormTab::authorShownByItsLogin()
{
    QFETCH(int, author);
    QFETCH(QString, shown);
    FormTabFixture fixture;
    fixture.storeForm(90, QDate::currentDate(), author);
    awaitTask(fixture.tab->reload());
    fixture.tab->openListedFormById(90);
    QVERIFY(fixture.tab->selectedForm());
    // Stays empty if no row has the label "Par :", so a missing row fails the comparison instead
    // of passing unseen.
    QString byLine;
    for (const DetailRow* row : fixture.tab->detailsColumn()->findChildren<DetailRow*>()) {
        if (row->label() == QStringLiteral("Par :"))
            byLine = row->valueText();
    }
    QCOMPARE(byLine, shown);
}

// Exports three forms at once: one with values, one without any, and one whose stored text is not
// JSON. The last two must each leave a line in the document rather than stop the export.
void TestFormTab::pdfListsTheValuesInTheirOrder()
{
    FormTabFixture fixture;
    // Builds a form in memory, with neither id nor template: the export needs no stored row. The
    // text is copied into QStrings at once, so a pointer to temporary bytes is fine as an
    // argument.
    const auto form = [](const char* name, const char* html) {
        FormModel row;
        row.name = QString::fromUtf8(name);
        row.date = QStringLiteral("2025-03-05");
        row.html = QString::fromUtf8(html);
        return row;
    };
    const QString picture = QStringLiteral("data:image/png;base64,"
                                           "iVBORw0KGgoAAAANSUhEUgAAAHgAAAAoCAYAAAA16j4lAAAArElEQVR"
                                           "42u3awRGAMAgFUYuwCEu0e23BQ4QAb2c8asJ"
                                           "flYzmOAAAAAAAQFnO636+HJJqKpboIWKJLio34lwkyM2+DjYTS/"
                                           "QguSQPkEvyJnI7j0nuoLHJJVm/1ZfJJVmIJI/rdSQ"
                                           "PCCxrzuVurMpPQ/Tcy2XV4VUXVUOp/t9tsRL5jdxKuVFd4Vmt/O/"
                                           "acQW6ssaUrOyc+L/m1LzsfRqQFbFD8iJWXgAAAAB"
                                           "QkBcpzvi7BRyw4QAAAABJRU5ErkJggg==");
    // Each value tests one rule: "zeta" before "alpha" tells the stored order from a sorted one,
    // "state" and the empty "vide" must be left out, and "signature" is a data address that must
    // be drawn as a picture.
    const QString filled = QStringLiteral(
        R"({"zeta":"dernier","state":"brouillon","alpha":"premier","vide":"","signature":"%1"})")
                               .arg(picture);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("forms.pdf"));
    QVERIFY(awaitTask(fixture.tab->exportPdf({ form("Accueil", filled.toUtf8().constData()),
                                                 form("Vide", "{}"), form("Cassé", "<html>") },
        path)));
    QProcess text;
    // An external program that must be on the PATH. "-" sends the text to standard output, and
    // "-layout" keeps it placed as on the page. If the program cannot start, waitForFinished
    // returns false and the test fails.
    text.start(
        QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    QVERIFY(text.waitForFinished(TestWaits::receiptMs));
    const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(pdf.contains(QStringLiteral("Dossier Formulaires : ")), qPrintable(pdf));
    QVERIFY(pdf.indexOf(QStringLiteral("zeta")) < pdf.indexOf(QStringLiteral("alpha")));
    QVERIFY(pdf.contains(QStringLiteral("dernier")));
    QVERIFY(!pdf.contains(QStringLiteral("brouillon")));
    // contains() heeds case, so the form's title "Vide" does not count; only the name of the empty
    // field would.
    QVERIFY(!pdf.contains(QStringLiteral("vide")));
    QVERIFY(pdf.contains(QStringLiteral("Aucune donnée saisie dans ce formulaire.")));
    QVERIFY(pdf.contains(QStringLiteral("Erreur de lecture des données du formulaire.")));
    QVERIFY(pdf.contains(QStringLiteral("Exporté par claire le ")));
    // All three forms share one page: a form does not start a new page by itself.
    QVERIFY(pdf.contains(QStringLiteral("Page 1/1")));
    QProcess images;
    images.start(QStringLiteral("pdfimages"), { QStringLiteral("-list"), path });
    QVERIFY(images.waitForFinished(TestWaits::receiptMs));
    // A header line, a rule, then one line per picture.
    const QString listed = QString::fromUtf8(images.readAllStandardOutput()).trimmed();
    // Three lines or more means at least one picture was embedded, and not printed as its long
    // base64 text.
    QVERIFY2(listed.split(u'\n').size() >= 3, qPrintable(listed));
}

void TestFormTab::longExportHasTheFooterOnEveryPage()
{
    FormTabFixture fixture;
    // 120 values are meant to need more than one page, so that the footer, with its total count,
    // can be checked on each.
    Json values = Json::object();
    for (int index = 0; index < 120; ++index)
        values["champ" + std::to_string(index)] = "valeur " + std::to_string(index);
    FormModel form;
    form.name = QStringLiteral("Long");
    form.date = QStringLiteral("2025-03-05");
    form.html = toQString(values.dump());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("long.pdf"));
    QVERIFY(awaitTask(fixture.tab->exportPdf({ form }, path)));
    QProcess text;
    text.start(
        QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    QVERIFY(text.waitForFinished(TestWaits::receiptMs));
    // pdftotext ends each page with a form feed, so splitting leaves an empty piece after the last
    // one: two pages give three pieces. It is removed, or the total expected in "Page 1/2" would
    // be one too high.
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
    for (int page = 0; page < pages.size(); ++page) {
        const QString footer = QStringLiteral("Page %1/%2").arg(page + 1).arg(pages.size());
        QVERIFY2(pages.at(page).contains(footer), qPrintable(pages.at(page)));
        QVERIFY(pages.at(page).contains(QStringLiteral("Exporté par claire le ")));
    }
    // Every value made it onto a page, none hidden under a footer.
    const QString all = pages.join(QString());
    QVERIFY(all.contains(QStringLiteral("valeur 0")));
    QVERIFY(all.contains(QStringLiteral("valeur 119")));
}

// A picture of a form is read for the box it is printed in (50 points high, at 300 dots an inch),
// whatever its own size; one beyond the cap on source pixels is named by a line instead.
void TestFormTab::pdfPrintsPicturesAtTheirPrintedSize()
{
    FormTabFixture fixture;
    // Twice as wide as it is high, and in a format without transparency.
    QImage big(2400, 1200, QImage::Format_RGB32);
    big.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    big.save(&buffer, "PNG");
    Json values = Json::object();
    values["photo"] = "data:image/png;base64," + png.toBase64().toStdString();
    // Only the header of a picture: it declares 9000 by 9000, which is 81,000,000 pixels, and no
    // pixel data follows. The size therefore has to be judged from the header, before any
    // decoding.
    values["scan"] = "data:image/x-portable-pixmap;base64,"
        + QByteArrayLiteral("P6\n9000 9000\n255\n").toBase64().toStdString();
    FormModel form;
    form.name = QStringLiteral("Photos");
    form.date = QStringLiteral("2025-03-05");
    form.html = QString::fromStdString(values.dump());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photos.pdf"));
    QVERIFY(awaitTask(fixture.tab->exportPdf({ form }, path)));
    QProcess images;
    images.start(QStringLiteral("pdfimages"), { QStringLiteral("-list"), path });
    QVERIFY(images.waitForFinished(TestWaits::receiptMs));
    QStringList lines = QString::fromUtf8(images.readAllStandardOutput()).trimmed().split(u'\n');
    // The header, the rule and exactly one picture: "scan" is not drawn, and "photo" has no
    // transparency that would be listed as a mask on a line of its own.
    QCOMPARE(lines.size(), 3);
    // The listing is aligned with runs of spaces; simplified() reduces each run to one, so that
    // splitting gives one entry per column.
    const QStringList columns = lines.last().simplified().split(u' ');
    // page, number, type, width, height
    QCOMPARE(columns.value(3), QStringLiteral("416"));
    // 50 points are 50/72 of an inch, which at 300 dots an inch makes 208.3, so 208 dots high. The
    // source is twice as wide as high, hence 416 above.
    QCOMPARE(columns.value(4), QStringLiteral("208"));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), { path, QStringLiteral("-") });
    QVERIFY(text.waitForFinished(TestWaits::receiptMs));
    // The text as read, its ligatures ("ﬃ") undone.
    const QString printed = QString::fromUtf8(text.readAllStandardOutput())
                                .normalized(QString::NormalizationForm_KC)
                                .simplified();
    // simplified() has also joined the lines, so the notice is found even where the page wraps it.
    QVERIFY2(printed.contains(PictureReader::tooLargeText), qPrintable(printed));
}

// Once a form has shown, a page is made ready while the program is idle; the next forms tab's
// first form opens on it. Before that, a forms tab shown makes none.
void TestFormTab::theNextTabOpensOnThePageKeptReady()
{
    FormTabFixture fixture;
    WebFormPages& pages = fixture.pages.webPages();
    // Keeping a page ready is switched on for this test, and before the tab is reopened, so the
    // check after it shows that a tab with no form shown does not make one.
    pages.setKeepsSpare(true);
    fixture.reopenTab();
    QVERIFY(!pages.spare());
    QVERIFY(fixture.openNew());
    QVERIFY(
        QTest::qWaitFor([&pages] { return pages.spare()->isReady(); }, TestWaits::heavyReceiptMs));
    // A QPointer turns null if its page is destroyed, so the comparison below cannot match a new
    // page that happens to sit at the old address.
    const QPointer<WebFormPage> ready = pages.spare()->page();

    // The first tab is kept alive with its own page, so the second tab cannot be showing that one;
    // only the page kept ready fits the comparison.
    const std::unique_ptr<FormTab> first = std::move(fixture.tab);
    fixture.reopenTab();
    QVERIFY(!fixture.tab->page());
    QVERIFY(fixture.openNew());
    QCOMPARE(fixture.tab->page(), ready.data());
    // The page made ready beforehand still has to receive this contact's defaults when the form
    // opens on it.
    QCOMPARE(fixture.fieldValue("person.lastname"), QStringLiteral("Bernard"));
}

// A page that posts in a loop (5,000 messages a task) is stopped once past its budget: a notice
// naming the form stands in its place, with "Réessayer"; the host took no more than the budget
// allows, and the log holds a few lines of each kind.
void TestFormTab::aPageThatFloodsTheHostIsStopped()
{
    // The loop starts from a timer once the page has loaded, and each round sets the next through
    // another timer, so it would go on for as long as the page lives.
    FormTabFixture fixture("<html><head><title>Accueil</title></head><body>"
                           "<textarea name=\"motif\"></textarea><script>"
                           "window.addEventListener('load', function () {"
                           "  setTimeout(function flood() {"
                           "    for (var i = 0; i < 5000; ++i)"
                           "      window.chrome.webview.postMessage({ state: 'X', n: i });"
                           "    setTimeout(flood, 0);"
                           "  }, 0);"
                           "});</script></body></html>");
    const LogCapture log;
    QElapsedTimer flooding;
    // Started before the page exists, so the time measured covers every message counted below.
    flooding.start();
    fixture.tab->createFromTemplate(fixture.formTemplate());
    QVERIFY(fixture.tab->page());
    QSignalSpy posted(fixture.tab->page(), &FormPage::messagePosted);
    QSignalSpy stopped(fixture.tab->page(), &FormPage::stopped);
    // wait() reports only a signal that arrives while it runs; the second half accepts one already
    // recorded.
    QVERIFY(stopped.wait(TestWaits::heavyReceiptMs) || !stopped.isEmpty());
    const double seconds = double(flooding.elapsed()) / 1000;
    QCOMPARE(stopped.first().first().value<FormPage::StopReason>(),
        FormPage::StopReason::tooManyMessages);
    // The budget is a burst plus a steady rate, so the ceiling grows with the time taken: after 2
    // seconds it is the burst and 3 seconds' worth of messages. The added second is a margin for
    // the time between the page's clock and this one.
    QVERIFY2(double(posted.size())
            <= MessageBudget::burstMessages + MessageBudget::messagesPerSecond * (seconds + 1),
        qPrintable(QStringLiteral("%1 messages in %2 s").arg(posted.size()).arg(seconds)));

    FailedLoadPanel* notice = fixture.tab->stoppedNotice();
    QTRY_VERIFY(notice->isVisible());
    QCOMPARE(notice->text(),
        QStringLiteral("Le formulaire « Accueil » a été arrêté : sa page envoyait trop de "
                       "messages.\nSes modifications non sauvegardées sont perdues."));
    QVERIFY(!fixture.tab->saveButton()->isVisible());
    // The extra line is the one saying that further lines of this kind are left out; the text
    // searched for here matches that line too.
    QCOMPARE(log.count(QStringLiteral("Appel reçu de JS")), BoundedLog::defaultPerKind + 1);
    QCOMPARE(
        log.count(QStringLiteral("Message de la page ignoré")), BoundedLog::defaultPerKind + 1);
    QCOMPARE(log.count(QStringLiteral("Formulaire arrêté : plus de messages que son budget")), 1);
    QVERIFY(QFileInfo(AppLogger::logFilePath()).size() < 64 * 1024);

    // Opened again from the notice, it loads as a new page.
    QSignalSpy loaded(fixture.tab.get(), &FormTab::pageLoaded);
    // The template is the same and will post in a loop again, so the test goes no further than the
    // load of the new page.
    notice->retryButton()->click();
    QVERIFY(loaded.wait(TestWaits::heavyReceiptMs) || !loaded.isEmpty());
}

// A page whose script never ends once it has loaded: "Sauvegarder" says so in a bar, within the
// page's answer deadline, and "RECHARGER" opens the form in a new page, which saves.
void TestFormTab::aPageHungAfterLoadingIsToldAtTheSave()
{
    FormTabFixture fixture;
    QVERIFY(fixture.openNew());
    // Shortened so that the failure shows after a second. The deadline belongs to the page, so it
    // can only be set once a form is open.
    fixture.tab->page()->setAnswerDeadline(std::chrono::milliseconds(1000));
    // The endless loop is put in a timer so that the script itself can return true first; run
    // directly, it would keep evaluate() from ever getting its answer.
    WebFormProbe::evaluate(
        fixture.tab->page(), QStringLiteral("setTimeout(function () { for (;;) {} }, 0); true"));
    fixture.tab->saveButton()->click();
    // Looks for the first red toast with an action, whatever its place among the others. It
    // returns a copy, so the result stays usable while running the action adds or changes toasts.
    const auto hungBar = [&fixture]() -> std::optional<ToastRecorder::Toast> {
        for (const ToastRecorder::Toast& toast : fixture.env().toasts().toasts()) {
            if (toast.kind == ToasterColor::red && toast.action)
                return toast;
        }
        return std::nullopt;
    };
    QTRY_VERIFY_WITH_TIMEOUT(hungBar(), TestWaits::heavyReceiptMs);
    QCOMPARE(hungBar()->message,
        QStringLiteral("Le formulaire « Accueil » ne répond pas : ses valeurs ne peuvent pas être "
                       "lues pour la sauvegarde."));
    QCOMPARE(hungBar()->action->label, QStringLiteral("RECHARGER"));
    // The values are read from the page before the dialog opens, so a page that does not answer
    // costs the user no typing in a dialog that could save nothing.
    QVERIFY(fixture.env().dialogs().formInfos().isEmpty());

    QSignalSpy loaded(fixture.tab.get(), &FormTab::pageLoaded);
    hungBar()->action->run();
    QVERIFY(loaded.wait(TestWaits::heavyReceiptMs) || !loaded.isEmpty());
    // The reloaded form is a new page with a deadline of its own. It gets the test's long wait, so
    // that a slow machine is not taken for a hung page.
    fixture.tab->page()->setAnswerDeadline(std::chrono::milliseconds(TestWaits::heavyReceiptMs));
    fixture.typeInto("motif", QStringLiteral("Genou"));
    fixture.env().dialogs().queueFormInfo(
        FormInfo { QStringLiteral("Accueil"), QString(), QString(), true });
    QSignalSpy saved(fixture.tab.get(), &FormTab::saveFinished);
    fixture.tab->saveButton()->click();
    QVERIFY(saved.wait(TestWaits::heavyReceiptMs));
    QCOMPARE(saved.last().at(0).toBool(), true);
    QCOMPARE(fixture.filledForms().size(), size_t(1));
}

// A form's PDF prints on white paper whatever the program's look: the same page in the dark
// look, whose text colour is white, as in the light one.
void TestFormTab::pdfPageIsTheSameInEveryLook()
{
    FormModel form;
    form.name = QStringLiteral("Bilan initial");
    form.date = QStringLiteral("2026-12-17");
    form.html = QStringLiteral(R"({"motif":"Douleur genou","notes":"Suivi au clavier"})");
    // A fixed export time: with the current time, two exports made a minute apart could differ in
    // their text and not in their colours.
    const FormPdf::Setup setup { QStringLiteral("Emma Robert"), QStringLiteral("admin"),
        QDateTime(QDate(2026, 12, 17), QTime(12, 6)), {} };
    const QPalette palette = QApplication::palette();
    // The palette belongs to the whole application, and a failed QVERIFY returns early. The guard
    // puts it back on every way out, so later tests do not run in the dark look.
    const auto restore = qScopeGuard([&palette] { QApplication::setPalette(palette); });
    // Exports the form with the given text colour and returns its first page as a picture, or a
    // null image if the document is not ready within 20 seconds.
    const auto pageIn = [&](const QColor& text) {
        // Starts from the saved palette and not the current one, so the second call takes nothing
        // over from the first.
        QPalette look = palette;
        look.setColor(QPalette::Text, text);
        look.setColor(QPalette::WindowText, text);
        QApplication::setPalette(look);
        QByteArray bytes = FormPdf::write({ form }, setup);
        // The document reads from this buffer and the buffer from the bytes, so both must live as
        // long as it does. Declared last, the document is destroyed first.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&buffer);
        if (!QTest::qWaitFor(
                [&document] { return document.status() == QPdfDocument::Status::Ready; }, 20000))
            return QImage();
        // One size and one pixel format for both looks, so that == compares nothing but the
        // pixels.
        return document.render(0, QSize(595, 842)).convertToFormat(QImage::Format_RGB32);
    };
    const QImage light = pageIn(Qt::black);
    const QImage dark = pageIn(Qt::white);
    // Two null images compare equal, so without this check two failed renders would pass. The dark
    // one needs no check of its own: if null, it differs from a light one that is not.
    QVERIFY(!light.isNull());
    QVERIFY(light == dark);
}

// The class and its Q_OBJECT are in a .cpp file, so the generated .moc has to be included here,
// after the class definition; without it the meta-object that lists the test slots is not defined.
AUMIRA_TEST(TestFormTab)
#include "tst_form_tab.moc"
