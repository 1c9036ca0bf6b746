/*
 * Checks the billing rules on small hand-made bills, from typed text and line amounts to the JSON
 * that is saved and the sums shown for a record. Lines go through BillTotals::of, whose result
 * BillDraft::toBill writes into a Bill, while finished bills go through BillingSummary::of and
 * come out as money texts. Qt Test runs a slot whose name ends in _data before the slot it is
 * named after, once to fill the table, then the test once per row, so the two names must change
 * together. The current time is handed in as an argument where a rule needs it, so the expected
 * dates are fixed. The slots share just the constant contactTwelve and can run in any order.
 */
#include "test_registry.h"

#include "data/models/bill.h"
#include "data/models/bill_item.h"
#include "data/models/bill_owner.h"
#include "data/models/billing_period.h"
#include "data/models/billing_summary.h"
#include "data/models/cents.h"
#include "data/models/decimal_text.h"
#include "presentation/widgets/record_tabs/billing/bill_draft.h"
#include "presentation/widgets/record_tabs/billing/bill_numbering.h"
#include "presentation/widgets/record_tabs/billing/bill_totals.h"
#include "presentation/widgets/record_tabs/billing/typed_amount.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace {

BillItem billingLine(double quantity, double price, bool taxable)
{
    BillItem line;
    line.name = QStringLiteral("Ligne");
    line.quantity = quantity;
    line.unitPrice = price;
    line.taxable = taxable;
    return line;
}

// The seller's id and kind come before the buyer's pair, and both pairs have the same types, so
// swapping them compiles and turns a sale into an expense. An empty total leaves the bill without
// an amount, which the summary must accept.
Bill billOf(int id, std::optional<int> seller, const char* sellerKind, std::optional<int> buyer,
    const char* buyerKind, std::optional<double> total)
{
    Bill bill;
    bill.id = id;
    bill.idCompany = seller;
    bill.resourceCompany = QString::fromLatin1(sellerKind);
    bill.idCustomer = buyer;
    bill.resource = QString::fromLatin1(buyerKind);
    bill.total = total;
    return bill;
}

// The record whose bills are looked at. Its id alone does not identify it: a company can also have
// the id 12, so the kind has to match too.
const BillOwner contactTwelve { 12, QStringLiteral("person") };

} // namespace

// The billing rules: the next bill number, the totals and money texts, the periods, the list
// condition, the split into sales and expenses, the numbering's start value, the numbers typed in
// a line, and what a sale, an expense and a quote send.
class TestBillingRules : public QObject
{
    Q_OBJECT

private slots:
    // The rule works on the end of the text: a final run of digits goes up by one and keeps its
    // zeros, a final letter A to Z or a to z moves to the next one, and anything else stays. The
    // result is then filled with zeros on the left up to the width.
    void incrementsBillNumbers_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("next");
        // An empty number counts as 0, so the first bill gets 1, padded to six characters.
        QTest::newRow("empty") << "" << 6 << "000001";
        QTest::newRow("zero") << "0" << 6 << "000001";
        QTest::newRow("12") << "12" << 6 << "000013";
        QTest::newRow("padded") << "000041" << 6 << "000042";
        // The width is a minimum: 999999 becomes seven characters long and nothing is cut off.
        QTest::newRow("grows past width") << "999999" << 6 << "1000000";
        // Only the digits after the prefix change, 0099 to 0100. The whole text already has eight
        // characters, so the width of 6 adds no zeros.
        QTest::newRow("prefix") << "FAC-0099" << 6 << "FAC-0100";
        QTest::newRow("letter") << "A" << 6 << "00000B";
        // Z goes back to A and the 2024 before it stays as it is. The number that follows can thus
        // be lower in the alphabet than the last one.
        QTest::newRow("Z wraps") << "2024-Z" << 6 << "2024-A";
        QTest::newRow("z wraps, no carry") << "Az" << 0 << "Aa";
        // The dash cannot be incremented, so the text keeps its value, yet the padding still
        // applies: two characters get four zeros.
        QTest::newRow("other last character") << "X-" << 6 << "0000X-";
        QTest::newRow("accented letter kept") << "FACÉ" << 0 << "FACÉ";
        // 9223372036854775807 is the highest signed 64-bit integer. Converting the digits to such
        // an integer and adding 1 would overflow, so the run has to be handled without that limit.
        QTest::newRow("run longer than 64 bits")
            << "9223372036854775807" << 6 << "9223372036854775808";
        // The carry runs through all twenty nines and lengthens the run by one digit, after the F.
        QTest::newRow("long run of nines")
            << "F99999999999999999999" << 0 << "F100000000000000000000";
        QTest::newRow("width 0, empty") << "" << 0 << "1";
    }
    void incrementsBillNumbers()
    {
        QFETCH(QString, last);
        QFETCH(int, width);
        QFETCH(QString, next);
        QCOMPARE(BillNumbering::incrementBillNo(last, width), next);
    }

    // The expected texts are in the order subtotal, tps, tvh, total. Each tax is rounded to the
    // cent first and the total is the sum of the rounded parts, so the figures on a bill add up.
    void computesTotals_data()
    {
        QTest::addColumn<QList<BillItem>>("lines");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("no line") << QList<BillItem> {}
                                 << QStringList { "0.00 $", "0.00 $", "0.00 $", "0.00 $" };
        QTest::newRow("100 taxed: the parts make the total")
            << QList<BillItem> { billingLine(1, 100, true) }
            << QStringList { "100.00 $", "5.00 $", "9.98 $", "114.98 $" };
        // Here the order of rounding shows: 18.125 becomes 18.13 and 36.159375 becomes 36.16,
        // which makes 416.79, while rounding the exact 416.784375 once would give 416.78.
        QTest::newRow("5 x 72.50 taxed")
            << QList<BillItem> { billingLine(5, 72.5, true) }
            << QStringList { "362.50 $", "18.13 $", "36.16 $", "416.79 $" };
        QTest::newRow("2 x 10 taxed") << QList<BillItem> { billingLine(2, 10, true) }
                                      << QStringList { "20.00 $", "1.00 $", "2.00 $", "23.00 $" };
        QTest::newRow("untaxed line adds to neither tax")
            << QList<BillItem> { billingLine(3, 10, false) }
            << QStringList { "30.00 $", "0.00 $", "0.00 $", "30.00 $" };
        // The taxes are taken on the taxable lines only: 60 + 2 x 45 = 150 gives 7.50 and 14.9625,
        // shown as 14.96, while the subtotal also holds the untaxed 15.
        QTest::newRow("three lines, one without taxes") << QList<BillItem> {
            billingLine(1, 60, true), billingLine(2, 45, true), billingLine(1, 15, false)
        } << QStringList { "165.00 $", "7.50 $", "14.96 $", "187.46 $" };
        // The rounding can also lower the total: 1.5245 and 3.0413775 become 1.52 and 3.04, so the
        // total is 35.05, where the exact sum of about 35.056 would read 35.06.
        QTest::newRow("30.49 taxed") << QList<BillItem> { billingLine(1, 30.49, true) }
                                     << QStringList { "30.49 $", "1.52 $", "3.04 $", "35.05 $" };
        // A tiny negative amount must not leave a minus sign in front of a zero.
        QTest::newRow("a credit that rounds to zero")
            << QList<BillItem> { billingLine(1, -0.001, false) }
            << QStringList { "0.00 $", "0.00 $", "0.00 $", "0.00 $" };
    }
    void computesTotals()
    {
        QFETCH(QList<BillItem>, lines);
        QFETCH(QStringList, shown);
        const BillTotals totals = BillTotals::of(lines);
        // The outer parentheses are needed because the preprocessor does not treat braces as
        // grouping: without them the commas of the list would split the macro's arguments.
        QCOMPARE((QStringList { moneyText(totals.subtotal), moneyText(totals.tps),
                     moneyText(totals.tvh), moneyText(totals.total) }),
            shown);
        // Each amount is held to the cent, so that it is stored without binary noise, and the
        // parts make the total.
        for (const double amount : { totals.subtotal, totals.tps, totals.tvh, totals.total })
            QVERIFY2(decimalText(amount).section(QLatin1Char('.'), 1).size() <= 2,
                qPrintable(decimalText(amount)));
        // Compared through Cents::of because a sum of doubles such as 100.00 + 5.00 + 9.98 need
        // not equal the double nearest to 114.98.
        QCOMPARE(Cents::of(totals.subtotal) + Cents::of(totals.tps) + Cents::of(totals.tvh),
            Cents::of(totals.total));
    }

    void writesMoney_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("two decimals") << 12.5 << "12.50 $";
        QTest::newRow("negative") << -12.0 << "-12.00 $";
        QTest::newRow("negative zero") << -0.0 << "0.00 $";
        // The sign has to be judged after rounding: -0.004 is below zero, but its text is that of
        // zero.
        QTest::newRow("rounds to negative zero") << -0.004 << "0.00 $";
        QTest::newRow("no thousands separator") << 1234567.891 << "1234567.89 $";
    }
    void writesMoney()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(moneyText(amount), text);
    }

    void computesPeriods_data()
    {
        QTest::addColumn<QDateTime>("now");
        // The filter travels through the table as an int and is cast back to BillingDateFilter in
        // the test.
        QTest::addColumn<int>("filter");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        const QDateTime january15(QDate(2025, 1, 15), QTime(10, 30));
        const QDateTime march10leap(QDate(2024, 3, 10), QTime(9, 0));
        const auto day = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); };
        QTest::newRow("month to date")
            << january15 << int(BillingDateFilter::monthToDate) << day(2025, 1, 1) << january15;
        // Stepping back from January also changes the year. The end is midnight at the start of
        // the 31st, which still takes in that whole day because the list condition compares dates
        // without their time.
        QTest::newRow("previous month of January")
            << january15 << int(BillingDateFilter::previousMonth) << day(2024, 12, 1)
            << day(2024, 12, 31);
        QTest::newRow("previous month, leap February")
            << march10leap << int(BillingDateFilter::previousMonth) << day(2024, 2, 1)
            << day(2024, 2, 29);
        // Counted in days, not calendar months: 15 back to December 31, 31 to November 30, 30 to
        // October 31 and 14 to October 17 make 90. The time of day stays 10:30.
        QTest::newRow("last 3 months is 90 days")
            << january15 << int(BillingDateFilter::last3Months)
            << QDateTime(QDate(2024, 10, 17), QTime(10, 30)) << january15;
        QTest::newRow("year to date")
            << january15 << int(BillingDateFilter::yearToDate) << day(2025, 1, 1) << january15;
        QTest::newRow("previous year") << march10leap << int(BillingDateFilter::previousYear)
                                       << day(2023, 1, 1) << day(2023, 12, 31);
        // With no dates given, both ends fall back to the current moment rather than to an open
        // period.
        QTest::newRow("custom without dates")
            << january15 << int(BillingDateFilter::custom) << january15 << january15;
    }
    void computesPeriods()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, filter);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        const BillingPeriod period = BillingPeriod::of(static_cast<BillingDateFilter>(filter), now);
        QCOMPARE(period.start, start);
        QCOMPARE(period.end, end);
    }

    void writesTheListCondition()
    {
        // The end carries 23:59 to show that the condition keeps only the date.
        const BillingPeriod may { QDateTime(QDate(2025, 5, 1), QTime(0, 0)),
            QDateTime(QDate(2025, 5, 31), QTime(23, 59)) };
        // The record may be on either side of a bill, and on each side the id and kind are tested
        // together. The parentheses around the OR matter, since AND binds tighter and the date and
        // deletion tests would otherwise apply to the buyer side alone.
        QCOMPARE(billsPageCondition(contactTwelve, may, 0),
            QStringLiteral(
                "((id_company = 12 and resource_company = 'person') OR (id_customer = 12 "
                "and resource = 'person')) AND (date_billed >= '2025-05-01' AND "
                "date_billed <= '2025-05-31') AND is_deleted = 0 AND id > 0 ORDER BY id"));
        // The last argument is a lower bound on the id. With the ascending order, passing the
        // highest id already read selects the rows that come after it.
        QVERIFY(billsPageCondition({ 3, QStringLiteral("company") }, may, 250)
                    .endsWith(QStringLiteral("AND is_deleted = 0 AND id > 250 ORDER BY id")));
        // Descending by id, so the first row is the bill with the highest id, whatever its number
        // says.
        QCOMPARE(BillNumbering::latestBillCondition(7),
            QStringLiteral("id_client = 7 AND is_deleted=0 ORDER BY id DESC"));
    }

    void splitsSalesAndExpenses()
    {
        Bill quote = billOf(4, 12, "person", 0, "company", 50.0);
        quote.isQuote = 1;
        // Bill 3 has the record on both sides and so counts twice, bill 4 is a quote and still
        // counts as a sale, and bill 5 has no total, so it is listed but adds nothing.
        const QList<Bill> bills { billOf(1, 12, "person", 0, "company", 100.0),
            billOf(2, 0, "company", 12, "person", 40.0),
            billOf(3, 12, "person", 12, "person", 10.0), quote,
            billOf(5, 12, "person", 0, "company", std::nullopt),
            // The company 12 sells, not the contact 12.
            billOf(6, 12, "company", 0, "person", 1000.0) };
        const BillingSummary summary = BillingSummary::of(bills, contactTwelve);
        QList<int> sales;
        for (const Bill& bill : summary.sales)
            sales.append(*bill.id);
        QList<int> expenses;
        for (const Bill& bill : summary.expenses)
            expenses.append(*bill.id);
        QCOMPARE(sales, (QList<int> { 1, 3, 4, 5 }));
        QCOMPARE(expenses, (QList<int> { 2, 3 }));
        // 100 + 10 + 50 from bills 1, 3 and 4. The expenses are 40 + 10, and the balance is sales
        // less expenses, 160 - 50 = 110.
        QCOMPARE(summary.salesTotal, 160.0);
        QCOMPARE(summary.expensesTotal, 50.0);
        QCOMPARE(moneyText(summary.balance()), QStringLiteral("110.00 $"));
    }

    // A card adds the totals as the rows show them: two bills of one taxable line of 100 each
    // read 114.97 $ (their exact total lies just below 114.975), and the card 229.94 $, not the
    // 229.95 $ of the exact sum.
    void cardsAddTheTotalsAsShown()
    {
        // Left unrounded on purpose, unlike the result of BillTotals::of, which gives 114.98 for
        // the same line. The order of the additions matters: another order may change the last bit
        // of the double and with it the cent it rounds to.
        const double exact = (100.0 + 100 * BillTotals::tpsRate) + 100 * BillTotals::tvhRate;
        const QList<Bill> bills { billOf(1, 12, "person", 0, "company", exact),
            billOf(2, 12, "person", 0, "company", exact),
            billOf(3, 0, "company", 12, "person", exact) };
        const BillingSummary summary = BillingSummary::of(bills, contactTwelve);
        QCOMPARE(moneyText(exact), QStringLiteral("114.97 $"));
        QCOMPARE(moneyText(summary.salesTotal), QStringLiteral("229.94 $"));
        QCOMPARE(moneyText(summary.expensesTotal), QStringLiteral("114.97 $"));
        QCOMPARE(moneyText(summary.balance()), QStringLiteral("114.97 $"));
    }

    // The start value is the highest bill number that reads as a whole integer, written without
    // its leading zeros. A number that does not read so counts as 0 and cannot hide the others.
    void computesTheStartValue_data()
    {
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("start");
        QTest::newRow("no bill") << QStringList {} << "0";
        QTest::newRow("highest integer") << QStringList { "12", "000041", "7" } << "41";
        // The digits after a prefix are not picked out, although incrementBillNo would raise them.
        QTest::newRow("FAC-12 counts as 0") << QStringList { "FAC-12" } << "0";
        QTest::newRow("absent counts as 0") << QStringList { "<none>", "3" } << "3";
        // Twenty nines do not fit in 64 bits. The failed conversion gives 0, so 5 is the highest.
        QTest::newRow("too long counts as 0") << QStringList { "99999999999999999999", "5" } << "5";
    }
    void computesTheStartValue()
    {
        QFETCH(QStringList, numbers);
        QFETCH(QString, start);
        QList<Bill> bills;
        for (const QString& number : numbers) {
            Bill bill;
            if (number != QLatin1String("<none>"))
                bill.billno = number;
            bills.append(bill);
        }
        QCOMPARE(BillNumbering::startValue(bills), start);
    }

    // Comma and point both work as the decimal sign. A quantity must have a whole value, so 2.5 is
    // a price but no quantity, while 3,0 is both. Text that cannot be read gives an empty
    // optional, not 0, so it stays distinct from a typed zero.
    void readsTypedNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("price");
        QTest::addColumn<std::optional<int>>("quantity");
        QTest::newRow("comma") << "12,50" << std::optional(12.5) << std::optional<int>();
        QTest::newRow("point") << "2.5" << std::optional(2.5) << std::optional<int>();
        QTest::newRow("whole") << "3" << std::optional(3.0) << std::optional(3);
        QTest::newRow("whole with comma") << "3,0" << std::optional(3.0) << std::optional(3);
        QTest::newRow("not a number") << "abc" << std::optional<double>() << std::optional<int>();
        QTest::newRow("empty") << "" << std::optional<double>() << std::optional<int>();
    }
    void readsTypedNumbers()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, price);
        QFETCH(std::optional<int>, quantity);
        QCOMPARE(TypedAmount::price(text), price);
        QCOMPARE(TypedAmount::quantity(text), quantity);
    }

    // The sides read seller, then buyer. The record takes the seller's place in a sale or a quote
    // and the buyer's in an expense, and the other party gets the id 0. Both kinds are person
    // here, so the ids alone show a swap.
    void buildsTheSavedBill_data()
    {
        QTest::addColumn<bool>("isExpense");
        QTest::addColumn<int>("isQuote");
        QTest::addColumn<QString>("sides");
        QTest::newRow("sale") << false << 0 << "12 person | 0 person";
        QTest::newRow("quote") << false << 1 << "12 person | 0 person";
        QTest::newRow("expense") << true << 0 << "0 person | 12 person";
    }
    void buildsTheSavedBill()
    {
        QFETCH(bool, isExpense);
        QFETCH(int, isQuote);
        QFETCH(QString, sides);
        BillDraft draft = BillDraft::fresh(QDate(2025, 5, 2), isExpense, isQuote);
        draft.billno = QStringLiteral("000007");
        draft.name = QStringLiteral("Séances");
        draft.customerName = QStringLiteral("Atelier");
        draft.otherPartyKind = QStringLiteral("person");
        draft.account = QStringLiteral("4000");
        draft.paid = true;
        draft.lines = { billingLine(1, 100, true) };
        const QDateTime now(QDate(2025, 5, 2), QTime(9, 15));
        // The empty first argument means that no stored bill exists yet, hence the id 0 in the
        // JSON. The 7 and the 4 come out as id_client and userid_create.
        const Bill bill
            = draft.toBill(std::nullopt, contactTwelve, BillTotals::of(draft.lines), 7, 4, now);
        const Json json = bill.toJson();
        QCOMPARE(json.at("id").get<int>(), 0);
        QCOMPARE(json.at("id_client").get<int>(), 7);
        QCOMPARE(json.at("userid_create").get<int>(), 4);
        // Dereferencing these optionals relies on toBill having filled both sides, the 0 of the
        // other party included.
        QCOMPARE(QStringLiteral("%1 %2 | %3 %4")
                     .arg(*bill.idCompany)
                     .arg(*bill.resourceCompany)
                     .arg(*bill.idCustomer)
                     .arg(*bill.resource),
            sides);
        // The number is sent as text, which keeps its leading zeros.
        QCOMPARE(json.at("billno").get<std::string>(), "000007");
        QCOMPARE(json.at("date_billed").get<std::string>(), "2025-05-02");
        QCOMPARE(json.at("is_quote").get<int>(), isQuote);
        QCOMPARE(json.at("paid").get<int>(), 1);
        // Stored to the cent, as shown: 100.00 + 5.00 + 9.98.
        QCOMPARE(json.at("total").get<std::string>(), "114.98");
        // Both taxes together, 5.00 + 9.98, while taxe2 holds the tvh alone.
        QCOMPARE(json.at("totaltx").get<std::string>(), "14.98");
        QCOMPARE(json.at("taxe2").get<std::string>(), "9.98");
        QCOMPARE(*bill.totalht, 100.0);
        // The key has to be there with a null value, since at() throws when it is missing.
        QVERIFY(json.at("lstItemResource").is_null());

        // Saving it again keeps its id and creation time.
        Bill stored = bill;
        stored.id = 31;
        // Months before the attempt, so a creation time overwritten with the current one would be
        // noticed. The update time, by contrast, must follow the time passed in.
        stored.createDate = QDateTime(QDate(2025, 1, 2), QTime(8, 0));
        const Bill again = draft.toBill(
            stored, contactTwelve, BillTotals::of(draft.lines), 7, 4, now.addSecs(60));
        QCOMPARE(*again.id, 31);
        QCOMPARE(again.createDate, stored.createDate);
        QCOMPARE(again.updateDate, now.addSecs(60));

        // A stored bill read without its creation time: the row carries the attempt's time, the
        // same whenever the attempt is sent again.
        stored.createDate.reset();
        const Bill unknownCreation = draft.toBill(
            stored, contactTwelve, BillTotals::of(draft.lines), 7, 4, now.addSecs(60));
        QCOMPARE(unknownCreation.createDate, std::optional<QDateTime>(now.addSecs(60)));
    }

    // In an expense the record is the buyer, so the kind comes from resourceCompany. Taking it
    // from resource would give person, the record's own kind.
    void readsAnExpenseBackFromItsOtherSide()
    {
        // The editor shows the other party's kind from the side the record is not on.
        Bill expense = billOf(9, 0, "company", 12, "person", 10.0);
        QCOMPARE(BillDraft::fromBill(expense, QDate(2025, 1, 1), true, 0).otherPartyKind,
            QStringLiteral("company"));
        Bill sale = billOf(9, 12, "person", 0, "person", 10.0);
        QCOMPARE(BillDraft::fromBill(sale, QDate(2025, 1, 1), false, 0).otherPartyKind,
            QStringLiteral("person"));
    }
};

// The class declares Q_OBJECT in a .cpp file, so the moc output is included here, after the class,
// whose full definition it needs.
AUMIRA_TEST(TestBillingRules)
#include "tst_billing_rules.moc"
