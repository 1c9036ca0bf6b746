#include "form_tab_fixture.h"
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

const char lockedFormHtml[] = "<html><head><title>Bilan</title></head><body>"
                              "<textarea name=\"motif\"></textarea></body></html>";

// Where the refusal is first met: at the form's own save, or before it, on the agenda's load.
enum class FormRefusal { atTheSave, atTheAgendaLoad };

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
        FormTabFixture fixture(lockedFormHtml);
        QVERIFY(fixture.openNew());
        // Keys the test can press: plain letters and signs.
        const QString typed = QStringLiteral("Allergie penicilline & latex <verifier>.");
        fixture.typeInto("motif", typed);
        QTRY_VERIFY_WITH_TIMEOUT(fixture.appTab().formDirty, TestWaits::receiptMs);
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
        QCOMPARE(fixture.fieldValue("motif"), typed);
        QVERIFY(fixture.appTab().formDirty);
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
        QVERIFY(!fixture.appTab().formDirty);
        QTRY_VERIFY2(UnsavedWork::ofSession(app).isEmpty(),
            qPrintable(UnsavedWork::ofSession(app).join(QLatin1Char('|'))));
    }
};

AUMIRA_TEST(TestFormLock)

#include "tst_form_lock.moc"
