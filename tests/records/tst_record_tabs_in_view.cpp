#include "billing_fixture.h"
#include "test_registry.h"

#include "data/providers/tab_notifier.h"
#include "presentation/pages/record/record_detail_view.h"
#include "presentation/widgets/record_tabs/billing/bill_row.h"
#include "presentation/widgets/record_tabs/billing/billing_tab.h"
#include "presentation/widgets/record_tabs/cases/case_details_column.h"
#include "presentation/widgets/record_tabs/cases/case_tab.h"
#include "presentation/widgets/record_tabs/history/history_tab.h"
#include "presentation/widgets/record_tabs/record_list_frame.h"
#include "presentation/widgets/tab_button.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <nlohmann/json.hpp>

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
    std::unique_ptr<RecordDetailView> m_view;

    BillingFixture& fixture() { return *m_fixture; }

    // The record view of `contact`, shown at `width` × 800 (about 480 wide at 1200 × 900 with
    // both sidebars open).
    RecordDetailView* openView(std::shared_ptr<const Contact> contact, int width = 1000)
    {
        const AppTab tab = fixture().openTab(std::move(contact));
        m_view.reset(RecordDetailView::create(&fixture().container(), tab));
        m_view->resize(width, 800);
        m_view->show();
        if (!QTest::qWaitForWindowExposed(m_view.get()))
            qWarning("The record view did not show");
        return m_view.get();
    }

    // Shows the sub-tab `index` with a click on its button, and answers its view.
    template<typename Tab> Tab* showSubTab(int index)
    {
        QTest::mouseClick(m_view->button(index), Qt::LeftButton);
        if (m_view->currentIndex() != index)
            qWarning("The sub-tab %d is not shown", index);
        return qobject_cast<Tab*>(m_view->subTab(index));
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
        m_view.reset();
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
        QVERIFY(opened.wait(5000));

        fixture().env().dialogs().queueConfirmation(true);
        QSignalSpy finished(notes, &CaseTab::operationFinished);
        notes->detailsColumn()->chip()->click();
        QVERIFY(finished.wait(10000));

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
        QVERIFY(loaded.wait(10000));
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
        QVERIFY(otherLoaded.wait(10000));
        QVERIFY(caseEntries(otherHistory->logEntries()).isEmpty());
    }
};

AUMIRA_TEST(TestRecordTabsInView)
#include "tst_record_tabs_in_view.moc"
