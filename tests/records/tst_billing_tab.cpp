#include "billing_fixture.h"
#include "log_capture.h"
#include "test_registry.h"

#include "data/providers/session_notifier.h"
#include "presentation/kit/failed_load_panel.h"
#include "presentation/widgets/record_tabs/billing/bill_edit_dialog.h"
#include "presentation/widgets/record_tabs/billing/bill_row.h"
#include "presentation/widgets/record_tabs/billing/bill_row_list.h"
#include "presentation/widgets/record_tabs/billing/billing_tab.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

QList<int> billIds(const QList<BillRow*>& rows)
{
    QList<int> ids;
    for (const BillRow* row : rows)
        ids.append(row->bill().id.value_or(0));
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The ids of the rows that Tab reaches after `start`, in that order.
QList<int> billIdsInTabOrder(QWidget* start)
{
    QList<int> ids;
    for (QWidget* next = start->nextInFocusChain(); next != start;
         next = next->nextInFocusChain()) {
        if (const auto* row = qobject_cast<BillRow*>(next))
            ids.append(row->bill().id.value_or(0));
    }
    return ids;
}

// Whether a label reading `text` shows under `parent`.
bool showsLabel(const QWidget* parent, const QString& text)
{
    const QList<QLabel*> labels = parent->findChildren<QLabel*>();
    return std::any_of(labels.cbegin(), labels.cend(),
        [&](const QLabel* label) { return label->text() == text && label->isVisible(); });
}

} // namespace

// The billing tab against the test server: every bill of the period listed and summed, the two
// panels, a failed load, and the editor opened from the tab with the tab loading after a save.
class TestBillingTab : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BillingFixture> m_fixture;
    std::unique_ptr<BillingTab> m_tab;

    BillingFixture& fixture() { return *m_fixture; }

    // `loading`: how long the first load may take.
    BillingTab* openTab(int loading = TestWaits::receiptMs)
    {
        m_tab = std::make_unique<BillingTab>(
            &fixture().container(), fixture().contact(), QStringLiteral("billing_con_5"));
        m_tab->resize(900, 700);
        m_tab->show();
        if (!QTest::qWaitFor(
                [this] {
                    return fixture().server().callCount("/objects") > 0 && !m_tab->isLoading();
                },
                loading))
            qWarning("The bills did not load in time");
        return m_tab.get();
    }

private slots:
    // A stored line whose quantity is not a whole number: its bill is listed and summed, opens
    // with that line marked unreadable and out of the totals, and a save leaves the line as
    // stored.
    void aBillWithAnUnreadableLineIsListedAndOpens()
    {
        LogCapture log;
        fixture().seedBill(1, { { "total", 10.0 } });
        fixture().seedBill(2, { { "total", 5.0 } });
        const Json line { { "id", 70 }, { "id_client", BillingFixture::tenant },
            { "is_deleted", 0 }, { "id_bill", 2 }, { "resource", "billing" },
            { "item_name", "Séance" }, { "quantity", 1 }, { "price", 5.0 }, { "taxe", 0 } };
        fixture().server().store().insert("product.item_resource", line);
        Json odd = line;
        odd["id"] = 71;
        odd["item_name"] = "Atelier";
        odd["quantity"] = 2.5;
        fixture().server().store().insert("product.item_resource", odd);

        BillingTab* tab = openTab();
        QCOMPARE(billIds(tab->saleRows()), (QList<int> { 1, 2 }));
        QCOMPARE(tab->salesTotalText(), QStringLiteral("15.00 $"));
        QCOMPARE(
            log.count(QStringLiteral("Ligne de facture illisible (account.bill 2, ligne 71)")), 1);

        for (BillRow* row : tab->saleRows()) {
            if (row->bill().id == 2)
                row->editButton()->click();
        }
        QTRY_VERIFY(tab->currentEditor());
        // The editor goes once its save succeeds.
        const QPointer<BillEditDialog> editor = tab->currentEditor();
        QCOMPARE(editor->lineTable()->rowCount(), 2);
        QCOMPARE(editor->lineTable()->item(1, 0)->text(), QStringLiteral("Atelier"));
        QCOMPARE(editor->lineTable()->item(1, 1)->text(), QStringLiteral("Ligne illisible"));
        QCOMPARE(editor->subtotalText(), QStringLiteral("Sous-total : 5.00 $"));
        editor->saveButton()->click();
        QTRY_VERIFY(!editor || !editor->isSaving());
        const std::optional<Json> stored = fixture().storedRow("product.item_resource", 71);
        QVERIFY(stored);
        QCOMPARE(stored->at("quantity").get<double>(), 2.5);
        QCOMPARE(stored->at("is_deleted").get<int>(), 0);
    }

    // A bill whose header holds a field of the wrong type is left out of the list and the totals,
    // and the tab says that one row was left out.
    void aBillWithAnUnreadableHeaderIsToldNotHidden()
    {
        fixture().seedBill(1, { { "total", 10.0 } });
        fixture().seedBill(2, { { "total", 5.0 }, { "name", 5 } });
        fixture().seedBill(3, { { "total", 2.5 } });
        BillingTab* tab = openTab();
        QCOMPARE(billIds(tab->saleRows()), (QList<int> { 1, 3 }));
        QCOMPARE(tab->salesTotalText(), QStringLiteral("12.50 $"));
        QCOMPARE(fixture().env().toasts().messages(ToasterColor::orange),
            QStringList { QStringLiteral("1 ligne illisible ignorée") });
    }

    void init() { m_fixture = std::make_unique<BillingFixture>(); }
    void cleanup()
    {
        m_tab.reset();
        m_fixture.reset();
    }

    void sumsEveryBillOfThePeriod()
    {
        for (int id = 1; id <= 120; ++id)
            fixture().seedBill(id, { { "total", "2.5" } });
        fixture().seedBill(121,
            { { "id_company", 0 }, { "id_customer", BillingFixture::contactId },
                { "resource", "person" }, { "total", 100.0 } });
        // Out of the period, deleted, or another record's: not listed.
        fixture().seedBill(122, { { "date_billed", "2001-01-01" } });
        fixture().seedBill(123, { { "is_deleted", 1 } });
        fixture().seedBill(124, { { "id_company", 6 } });
        BillingTab* tab = openTab();
        QCOMPARE(tab->bills().size(), 121);
        QCOMPARE(tab->saleList()->bills().size(), 120);
        QCOMPARE(tab->salesTotalText(), QStringLiteral("300.00 $"));
        QCOMPARE(tab->expensesTotalText(), QStringLiteral("100.00 $"));
        QCOMPARE(tab->balanceText(), QStringLiteral("200.00 $"));
        // One read brings the whole period: it asks as many bills as one list read answers.
        QCOMPARE(fixture().server().callCount("/objects"), 1);
    }

    // Thousands of bills: all summed, but rows are built only for the first of them, and for
    // more as the panel is scrolled to its end or Tab reaches its last row.
    void buildsRowsAsThePanelIsScrolled()
    {
        constexpr int billCount = 5000;
        for (int id = 1; id <= billCount; ++id)
            fixture().seedBill(id, { { "total", "1.5" } });
        BillingTab* tab = openTab(120000);
        QCOMPARE(tab->bills().size(), billCount);
        QCOMPARE(tab->salesTotalText(), QStringLiteral("7500.00 $"));
        QCOMPARE(tab->balanceText(), QStringLiteral("7500.00 $"));
        QCOMPARE(tab->expensesTotalText(), QStringLiteral("0.00 $"));
        // Layouts and queued range changes settle first.
        QTest::qWait(100);
        const qsizetype first = tab->saleRows().size();
        QVERIFY(first > 0);
        QVERIFY2(first <= 2 * BillRowList::batchSize, qPrintable(QString::number(first)));
        QCOMPARE(tab->findChildren<BillRow*>().size(), first);

        QScrollBar* bar = tab->saleList()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QTRY_VERIFY(tab->saleRows().size() > first);
        const qsizetype scrolled = tab->saleRows().size();
        QVERIFY(scrolled <= first + 2 * BillRowList::batchSize);
        QList<int> ids;
        for (const BillRow* row : tab->saleRows())
            ids.append(row->bill().id.value_or(0));
        QCOMPARE(ids.first(), 1);
        QCOMPARE(ids.last(), static_cast<int>(scrolled));

        tab->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(tab));
        BillRow* last = tab->saleRows().last();
        last->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(tab->saleRows().size() > scrolled);
        QCOMPARE(billIdsInTabOrder(last).first(), last->bill().id.value_or(0) + 1);
    }

    // A load keeps at most its cap of bills however many the server holds, logs the cut and
    // tells the user; a period holding exactly the cap is whole. One read asks the cap and one
    // bill more, and the server answers it in as many pages as its byte bound makes.
    void capsTheBillsALoadKeeps_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<int>("replyBytes"); // the server's bound; 0: its own
        QTest::addColumn<int>("requests");
        QTest::newRow("more than the cap") << 260 << true << 0 << 1;
        QTest::newRow("exactly the cap") << 100 << false << 0 << 1;
        QTest::newRow("more than the cap, in pages of bytes") << 260 << true << 8000 << 4;
    }
    void capsTheBillsALoadKeeps()
    {
        QFETCH(int, stored);
        QFETCH(bool, cut);
        QFETCH(int, replyBytes);
        QFETCH(int, requests);
        constexpr int cap = 100;
        if (replyBytes > 0)
            fixture().server().context().options.replyMaxBytes = std::size_t(replyBytes);
        LogCapture log;
        for (int id = 1; id <= stored; ++id)
            fixture().seedBill(id, { { "total", "1.0" } });
        m_tab = std::make_unique<BillingTab>(
            &fixture().container(), fixture().contact(), QStringLiteral("billing_con_5"));
        m_tab->setBillCap(cap);
        m_tab->show();
        QTRY_VERIFY(fixture().server().callCount("/objects") > 0 && !m_tab->isLoading());
        QCOMPARE(m_tab->bills().size(), cap);
        QCOMPARE(m_tab->bills().last().id.value_or(0), cap);
        QCOMPARE(m_tab->salesTotalText(), QStringLiteral("100.00 $"));
        QCOMPARE(fixture().server().callCount("/objects"), requests);
        const QStringList warnings = fixture().env().toasts().messages(ToasterColor::orange);
        QCOMPARE(warnings.size(), cut ? 1 : 0);
        if (cut)
            QVERIFY(warnings.first().startsWith(QStringLiteral("Liste incomplète")));
        QCOMPARE(log.count(QStringLiteral("liste coupée à 100 factures")), cut ? 1 : 0);
    }

    void listsABillInBothPanelsAndOpensItAsAnExpense()
    {
        fixture().seedBill(1, { { "total", 10.0 } });
        fixture().seedBill(2, { { "is_quote", 1 }, { "total", 5.0 }, { "name", "Devis" } });
        fixture().seedBill(3,
            { { "id_customer", BillingFixture::contactId }, { "resource", "person" },
                { "total", 4.0 } });
        BillingTab* tab = openTab();
        QCOMPARE(billIds(tab->saleRows()), (QList<int> { 1, 2, 3 }));
        QCOMPARE(billIds(tab->expenseRows()), (QList<int> { 3 }));
        QCOMPARE(tab->salesTotalText(), QStringLiteral("19.00 $"));
        QCOMPARE(tab->expensesTotalText(), QStringLiteral("4.00 $"));
        QCOMPARE(tab->balanceText(), QStringLiteral("15.00 $"));

        BillRow* both = tab->expenseRows().first();
        both->editButton()->click();
        QTRY_VERIFY(tab->currentEditor());
        QCOMPARE(tab->currentEditor()->kindBadge(), QStringLiteral("DÉPENSE"));
        tab->currentEditor()->reject();

        for (BillRow* row : tab->saleRows()) {
            if (row->bill().id == 2) {
                QTest::mouseClick(row, Qt::LeftButton);
                break;
            }
        }
        QTRY_COMPARE(tab->currentEditor()->kindBadge(), QStringLiteral("SOUMISSION"));
        // The numbering starts from the highest number the tab has loaded.
        tab->currentEditor()->reject();
    }

    void loadsAgainAfterASave()
    {
        BillingTab* tab = openTab();
        QVERIFY(tab->saleRows().isEmpty());
        tab->newExpenseButton()->click();
        QTRY_VERIFY(tab->currentEditor());
        BillEditDialog* editor = tab->currentEditor();
        QCOMPARE(editor->kindBadge(), QStringLiteral("DÉPENSE"));
        fixture().addLine(
            editor, QStringLiteral("Salle"), QStringLiteral("2"), QStringLiteral("40"), false);
        editor->saveButton()->click();
        QTRY_COMPARE(tab->expenseRows().size(), 1);
        QTRY_VERIFY(!tab->isLoading());
        QCOMPARE(tab->expensesTotalText(), QStringLiteral("80.00 $"));
    }

    // A reload gives the rows it keeps their new bills, adds rows behind them in the Tab order,
    // and drops the rows left over, down to "Aucune facture".
    void showsTheReloadedBillsInTheRowsItKeeps()
    {
        fixture().seedBill(1, { { "total", 10.0 } });
        fixture().seedBill(2, { { "is_quote", 1 }, { "paid", 1 }, { "name", "Devis" } });
        fixture().seedBill(5,
            { { "id_company", 0 }, { "id_customer", BillingFixture::contactId },
                { "resource", "person" } });
        BillingTab* tab = openTab();
        QCOMPARE(billIdsInTabOrder(tab->newSaleButton()), (QList<int> { 1, 2, 5 }));
        // Rows added to a shown list show on the next turn of the event loop.
        QTRY_VERIFY(showsLabel(tab, QStringLiteral("DEVIS")));
        QVERIFY(
            !showsLabel(tab->newSaleButton()->parentWidget(), QStringLiteral("Aucune facture")));

        fixture().seedBill(1, { { "is_deleted", 1 } });
        fixture().seedBill(2, { { "total", 7.0 }, { "name", "Vente" } });
        fixture().seedBill(3, { { "total", 3.0 } });
        fixture().seedBill(4, { { "total", 4.0 } });
        tab->refreshButton()->click();
        QTRY_VERIFY(!tab->isLoading());
        QCOMPARE(billIdsInTabOrder(tab->newSaleButton()), (QList<int> { 2, 3, 4, 5 }));
        QCOMPARE(billIds(tab->saleRows()), (QList<int> { 2, 3, 4 }));
        QVERIFY(!showsLabel(tab, QStringLiteral("DEVIS")));
        QVERIFY(!showsLabel(tab, QStringLiteral("PAYÉ")));
        QVERIFY(showsLabel(tab, QStringLiteral("Vente")));
        QCOMPARE(tab->salesTotalText(), QStringLiteral("14.00 $"));

        for (int id = 2; id <= 5; ++id)
            fixture().seedBill(id, { { "is_deleted", 1 } });
        tab->refreshButton()->click();
        QTRY_VERIFY(!tab->isLoading());
        QVERIFY(tab->saleRows().isEmpty());
        QVERIFY(showsLabel(tab->newSaleButton()->parentWidget(), QStringLiteral("Aucune facture")));
    }

    // A reload keeps the rows shown, covered by the loading ring so that none of them shows
    // through or takes a click, and uncovers them when the answer is drawn.
    void coversTheRowsWithTheRingWhileReloading()
    {
        fixture().seedBill(1, { { "total", 10.0 }, { "name", "Séance" } });
        fixture().seedBill(2, { { "total", 20.0 } });
        BillingTab* tab = openTab();
        QVERIFY(!tab->isLoadingRingShown());
        const QList<BillRow*> rows = tab->saleRows();
        QCOMPARE(rows.size(), 2);
        BillRow* first = rows.first();
        QTRY_VERIFY(first->isVisible());

        tab->refreshButton()->click();
        QVERIFY(tab->isLoading());
        QVERIFY(tab->isLoadingRingShown());
        QVERIFY(first->isVisible());
        const QRect rowArea(first->mapTo(tab, QPoint(0, 0)), first->size());
        QWidget* hit = tab->childAt(rowArea.center());
        QVERIFY(hit && hit != first && !first->isAncestorOf(hit));
        const QImage drawn = tab->grab().toImage();
        // Nothing of the row (frame, texts, icons) in its area: one colour throughout.
        const QRgb cover = drawn.pixel(rowArea.topLeft());
        int otherPixels = 0;
        for (int y = rowArea.top(); y <= rowArea.bottom(); ++y) {
            for (int x = rowArea.left(); x <= rowArea.right(); ++x)
                otherPixels += drawn.pixel(x, y) != cover ? 1 : 0;
        }
        QCOMPARE(otherPixels, 0);
        // Nor does a covered row or "+" open the editor from the keyboard.
        QTest::keyClick(first, Qt::Key_Return);
        tab->newSaleButton()->click();
        QVERIFY(!tab->currentEditor());

        QTRY_VERIFY(!tab->isLoading());
        QVERIFY(!tab->isLoadingRingShown());
        QCOMPARE(tab->saleRows(), rows);
        hit = tab->childAt(rowArea.center());
        QVERIFY(hit == first || first->isAncestorOf(hit));
    }

    void failedLoadSaysSoAndRetries_data()
    {
        QTest::addColumn<bool>("firstLoad");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        const QString server500
            = QStringLiteral("Erreur chargement : Le serveur a rencontré une erreur (500).");
        QTest::newRow("reload, 500") << false << 500 << server500;
        QTest::newRow("first load, 500") << true << 500 << server500;
        QTest::newRow("first load, 401")
            << true << 401 << QStringLiteral("Erreur chargement : Votre session a expiré.");
    }

    // A failed load says so above the panels in the user's words, keeps the bills shown before
    // and never shows the empty panels; "Réessayer" loads again. A refused session raises the
    // session announcement.
    void failedLoadSaysSoAndRetries()
    {
        QFETCH(bool, firstLoad);
        QFETCH(int, status);
        QFETCH(QString, shown);
        fixture().seedBill(1, { { "total", 10.0 } });
        if (firstLoad)
            fixture().server().failNext("/objects", status);
        BillingTab* tab = openTab();
        if (!firstLoad) {
            fixture().server().failNext("/objects", status);
            tab->refreshButton()->click();
        }
        QTRY_VERIFY(!tab->isLoading());
        QCOMPARE(tab->loadFailure()->text(), shown);
        QVERIFY(fixture().env().toasts().messages(ToasterColor::red).isEmpty());
        QCOMPARE(fixture().container().sessionProvider()->state() == SessionState::SessionRefused,
            status == 401);
        QCOMPARE(tab->bills().size(), firstLoad ? 0 : 1);
        QCOMPARE(tab->saleList()->isVisibleTo(tab), !firstLoad);

        fixture().seedBill(2, { { "total", 10.0 } });
        // Behind the lock, Réessayer is reached once the user has signed in again.
        if (status == 401)
            fixture().signInAgain();
        tab->loadFailure()->retryButton()->click();
        QTRY_VERIFY(!tab->isLoading());
        QTRY_COMPARE(tab->bills().size(), 2);
        QVERIFY(tab->loadFailure()->text().isEmpty());
        QCOMPARE(tab->salesTotalText(), QStringLiteral("20.00 $"));
    }
};

AUMIRA_TEST(TestBillingTab)
#include "tst_billing_tab.moc"
