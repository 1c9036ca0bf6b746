#include "record_fixture.h"
#include "test_registry.h"
#include "web_form_support.h"

#include "data/models/json_text.h"
#include "data/platform/dialog_presenter.h"
#include "data/platform/toast_host.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/session_lock.h"
#include "data/providers/tab_notifier.h"
#include "data/providers/unsaved_work.h"
#include "presentation/widgets/record_tabs/forms/form_tab.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

namespace {

constexpr int lockedFormTemplateId = 60;

const char lockedFormHtml[] = "<html><head><title>Bilan</title></head><body>"
                              "<textarea name=\"motif\"></textarea></body></html>";

// Where the refusal is first met: at the form's own save, or before it, on the agenda's load.
enum class FormRefusal { atTheSave, atTheAgendaLoad };

// A contact's forms tab in a real web view, a new form from the template "Bilan" open in it.
class FormLockFixture : public RecordFixture
{
public:
    FormLockFixture()
    {
        server().store().insert("public.form",
            { { "id", lockedFormTemplateId }, { "id_client", tenant }, { "is_deleted", 0 },
                { "name", "Bilan" }, { "html", lockedFormHtml }, { "id_form", 0 },
                { "lang", "fr" } });
        loadReferenceData();
        contact = seedContact(12, { { "lastname", "Bernard" } });
        tabId = openTab(contact).id;
        tab = std::make_unique<FormTab>(
            &container(), contact, tabId, QStringLiteral("form_webview_") + tabId);
        QSignalSpy firstList(tab.get(), &FormTab::formsLoaded);
        tab->resize(1200, 800);
        tab->show();
        if (!firstList.wait(TestWaits::receiptMs))
            qWarning("The forms did not load in time");
    }
    ~FormLockFixture() { tab.reset(); }

    bool openNew()
    {
        FormModel form;
        form.id = lockedFormTemplateId;
        form.name = QStringLiteral("Bilan");
        form.html = QString::fromUtf8(lockedFormHtml);
        QSignalSpy loaded(tab.get(), &FormTab::pageLoaded);
        tab->createFromTemplate(form);
        return loaded.wait(TestWaits::heavyReceiptMs) || !loaded.isEmpty();
    }
    QString motif()
    {
        return WebFormProbe::evaluate(
            tab->page(), QStringLiteral("document.getElementsByName('motif')[0].value"))
            .toString();
    }
    void typeMotif(const QString& text)
    {
        WebFormProbe::evaluate(
            tab->page(), QStringLiteral("document.getElementsByName('motif')[0].focus(); true"));
        QTest::keyClicks(WebFormProbe::keyTarget(tab->page()), text);
        if (!QTest::qWaitFor([&] { return motif().endsWith(text); }, TestWaits::receiptMs))
            qWarning("The typed text did not reach the page");
    }
    bool formDirty()
    {
        const TabState& tabs = container().tabProvider()->state();
        return tabs.openedTabs.at(tabs.indexOf(tabId)).formDirty;
    }
    // The filled forms of the template, as stored.
    std::vector<Json> filledForms()
    {
        std::vector<Json> filled;
        for (const Json& row :
            server().store().list("public.form", std::nullopt, {}, std::nullopt)) {
            if (row.value("id_form", 0) == lockedFormTemplateId)
                filled.push_back(row);
        }
        return filled;
    }

    InstalledWebFormPages pages;
    std::shared_ptr<const Contact> contact;
    QString tabId;
    std::unique_ptr<FormTab> tab;
};

} // namespace

Q_DECLARE_METATYPE(FormRefusal)

// A form being filled in its page while the server ends the session: the window locks, the page
// keeps every value, the same user signing in again finds it as left, and one save (the refused
// one sent again through "ROUVRIR", or the save button) stores the form once.
class TestFormLock : public QObject
{
    Q_OBJECT

private slots:
    void typedValuesOutliveTheRefusedToken_data()
    {
        QTest::addColumn<FormRefusal>("first");
        QTest::newRow("refused at the save") << FormRefusal::atTheSave;
        QTest::newRow("refused on the agenda's load") << FormRefusal::atTheAgendaLoad;
    }

    void typedValuesOutliveTheRefusedToken()
    {
        QFETCH(FormRefusal, first);
        FormLockFixture fixture;
        QVERIFY(fixture.openNew());
        // Keys the test can press: plain letters and signs.
        const QString typed = QStringLiteral("Allergie penicilline & latex <verifier>.");
        fixture.typeMotif(typed);
        QTRY_VERIFY_WITH_TIMEOUT(fixture.formDirty(), TestWaits::receiptMs);
        AppContainer& app = fixture.container();
        const FormInfo info { QStringLiteral("Bilan du soir"), QStringLiteral("Entrée"),
            QStringLiteral("note"), true };
        QSignalSpy saved(fixture.tab.get(), &FormTab::saveFinished);

        // The server restarted: it knows the session no more.
        fixture.server().sessions().endUser(RecordFixture::tenant, 4);
        if (first == FormRefusal::atTheAgendaLoad) {
            app.agenda()->rdvNotifierProvider()->invalidate();
        } else {
            fixture.env().dialogs().queueFormInfo(info);
            fixture.tab->saveButton()->click();
            QVERIFY(saved.wait(TestWaits::heavyReceiptMs));
            QCOMPARE(saved.last().at(0).toBool(), false);
        }
        QTRY_VERIFY_WITH_TIMEOUT(app.sessionLock()->isLocked(), TestWaits::receiptMs);
        QVERIFY(!UnsavedWork::ofSession(app).isEmpty());
        QVERIFY(fixture.filledForms().empty());
        QVERIFY(fixture.env().toasts().messages(ToasterColor::red).isEmpty());

        fixture.signInAgain();
        QVERIFY(!app.sessionLock()->isLocked());
        QCOMPARE(fixture.motif(), typed);
        QVERIFY(fixture.formDirty());
        fixture.env().dialogs().queueFormInfo(info);
        if (first == FormRefusal::atTheSave) {
            // The refused save is offered again.
            const ToastRecorder::Toast bar = fixture.env().toasts().toasts().constLast();
            QVERIFY(bar.action);
            QCOMPARE(bar.action->label, QStringLiteral("ROUVRIR"));
            bar.action->run();
        } else {
            fixture.tab->saveButton()->click();
        }
        QVERIFY(saved.wait(TestWaits::heavyReceiptMs));
        QCOMPARE(saved.last().at(0).toBool(), true);
        const std::vector<Json> rows = fixture.filledForms();
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(
            JsonText::parse(rows.front().value("html", std::string()))["motif"].get<std::string>(),
            typed.toStdString());
        QCOMPARE(rows.front().value("name", std::string()), "Bilan du soir");
        QVERIFY(!fixture.formDirty());
        QTRY_VERIFY2(UnsavedWork::ofSession(app).isEmpty(),
            qPrintable(UnsavedWork::ofSession(app).join(QLatin1Char('|'))));
    }
};

AUMIRA_TEST(TestFormLock)

#include "tst_form_lock.moc"
