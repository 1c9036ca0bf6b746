/*
 * Checks how the test server saves bills: totals worked out from the lines, all-or-nothing storing
 * and unique sale numbers. Each test starts a server on the local machine, logs in over HTTP and
 * keeps the token, then posts a bill with its lines and reads the tables from the server's store.
 * Rows that must exist beforehand are inserted into that store directly and not through the save
 * route. The tests thus compare two things, the reply and what is really stored.
 */
#include "test_registry.h"

#include "test_server.h"

#include <httplib.h>

#include <QTest>

#include <memory>

using testserver::Json;
using testserver::SqlCondition;
using testserver::TestServer;

namespace {

constexpr const char* billSavesKey = "abcdefghijklmnop";
// Tenant of the logged-in user and of the bills sent. It must stay different from 8, which is the
// other tenant in the test of unique numbers.
constexpr int billTenant = 7;

// Status 0 with null json means that no HTTP reply came at all; a check of the status then fails
// instead of reading a missing reply.
struct BillReply
{
    int status = 0;
    Json json;

    // Gives an empty text when the body is not JSON, is no object or has no text under "message",
    // so it can be called on a reply of any kind.
    std::string message() const
    {
        return json.is_object() && json.contains("message") && json["message"].is_string()
            ? json["message"].get<std::string>()
            : std::string();
    }
};

// A new line, with id 0; a test that means a stored line sets the id afterwards. taxe is 1 for a
// line that the two taxes apply to and 0 for one without them, as the totals in
// storesABillWithItsLines() show.
Json billLine(const std::string& description, int quantity, double price, int taxe)
{
    return { { "id", 0 }, { "id_client", billTenant }, { "is_deleted", 0 },
        { "item_name", "Produit" }, { "description", description }, { "quantity", quantity },
        { "price", price }, { "taxe", taxe } };
}

// A sale of the company 5 as the editor sends it, with totals that the server does not take.
Json saleRow(const std::string& number, Json lines = Json::array())
{
    // A company and the customer 0 make this a sale; billOf() below swaps the two for an expense.
    // The lines travel inside the bill, under lstItemResource.
    return { { "id", 0 }, { "id_client", billTenant }, { "is_deleted", 0 }, { "billno", number },
        { "id_company", 5 }, { "resource_company", "company" }, { "id_customer", 0 },
        { "is_quote", 0 }, { "totalht", "1.0" }, { "total", "1.0" },
        { "lstItemResource", std::move(lines) } };
}

} // namespace

// A bill and its lines are stored by one save, whole or not at all, with the totals of the lines
// as stored; a sale or quote number names one bill of its tenant.
class TestBillSaves : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<httplib::Client> m_http;
    // Filled by init(); a save sent before the login would carry an empty token.
    std::string m_token;

    BillReply saveBill(Json bill)
    {
        // The tenant stands both beside the bill and within it. The test of another tenant's sale
        // changes only the stored bill, so the two agree in each save sent.
        const Json body { { "table", "account.bill" }, { "id_client", billTenant },
            { "object", std::move(bill) } };
        const httplib::Result result = m_http->Post("/api/object/save",
            { { "Authorization", "Bearer " + m_token } }, body.dump(), "application/json");
        // Parsing is told not to throw: a body that is not JSON gives a discarded value, and the
        // test still gets the status to compare.
        return result ? BillReply { result->status, Json::parse(result->body, nullptr, false) }
                      : BillReply {};
    }

    std::vector<Json> rows(const std::string& table)
    {
        // No tenant is given, so the rows of all tenants are listed, deleted ones included; the
        // row counts in the tests rely on both.
        return m_server->store().list(table, std::nullopt, {}, std::nullopt);
    }

private slots:
    // Runs before every test and every data row, so each starts with a server and a store of its
    // own. The login names the tenant by its code and the user by the stored value, so those have
    // to be in the store first.
    void init()
    {
        testserver::TestServerOptions options;
        options.passwordKey = billSavesKey;
        m_server = std::make_unique<TestServer>(options);
        const int port = m_server->start();
        QVERIFY(port > 0);
        m_http = std::make_unique<httplib::Client>("127.0.0.1", port);
        m_server->store().setTenantCode(billTenant, "ACME");
        m_server->store().insert("security.role",
            { { "id", 1 }, { "id_client", 0 }, { "name", "Admin" }, { "rights", Json::array() } });
        // The password is stored as enciphered by the server's own cipher, while the login sends
        // it as typed.
        m_server->store().insert("person.user",
            { { "id", 11 }, { "id_client", billTenant }, { "key", "pro@example.org" },
                { "value", "pro@example.org" },
                { "password", m_server->cipher().encipher("s3cret") }, { "roles", { 1 } },
                { "is_deleted", 0 } });
        const httplib::Result login = m_http->Post("/api/login",
            Json { { "value", "pro@example.org" }, { "password", "s3cret" }, { "client", "ACME" } }
                .dump(),
            "application/json");
        // login is tested before it is read, as it is empty when the server does not answer. A
        // failed check ends init() before a token is taken.
        QVERIFY(login && login->status == 200);
        m_token = Json::parse(login->body)["data"]["token"].get<std::string>();
    }

    void cleanup()
    {
        // The client goes first, while its server still exists.
        m_http.reset();
        m_server.reset();
    }

    // The bill and its lines in one save: the lines name the bill, the header holds their totals
    // (not those sent), and the reply gives each line's id in the order sent. Saved again, a line
    // is changed, one removed and one added under the same bill.
    void storesABillWithItsLines()
    {
        // Line D is 1 × 40 and line E 2 × 12.5, so totalht is 65. Only D is taxed: 40 × 0.05 = 2
        // and 40 × 0.09975 = 3.99, which makes a total of 70.99.
        const BillReply created = saveBill(
            saleRow("000001", { billLine("Ligne D", 1, 40, 1), billLine("Ligne E", 2, 12.5, 0) }));
        QCOMPARE(created.status, 200);
        // Read after the status check, since [] on a const Json needs the key to be there and an
        // error reply may have no data.
        const Json& bill = created.json["data"];
        const int billId = bill["id"].get<int>();
        QCOMPARE(bill["totalht"].get<double>(), 65.0);
        QCOMPARE(bill["taxe1"].get<double>(), 40 * 0.05);
        QCOMPARE(bill["taxe2"].get<double>(), 40 * 0.09975);
        QCOMPARE(bill["total"].get<double>(), 65.0 + 40 * 0.05 + 40 * 0.09975);
        std::vector<Json> lines = rows("product.item_resource");
        QCOMPARE(lines.size(), std::size_t(2));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines[i]["id_bill"].get<int>(), billId);
            QCOMPARE(lines[i]["resource"].get<std::string>(), std::string("billing"));
            // The stored rows come in the order of the lines sent, so position i means the same
            // line on both sides.
            QVERIFY(bill["lstItemResource"][i]["id"] == lines[i]["id"]);
        }
        QVERIFY(rows("account.bill").front()["total"] == bill["total"]);

        Json changed = billLine("Ligne D", 3, 40, 1);
        changed["id"] = lines[0]["id"];
        // To remove a line, its id, its tenant and the deleted mark are enough; the other fields
        // need not be sent.
        Json removed { { "id", lines[1]["id"] }, { "id_client", billTenant }, { "is_deleted", 1 } };
        Json again = saleRow("000001", { changed, removed, billLine("Ligne F", 1, 10, 0) });
        again["id"] = billId;
        const BillReply updated = saveBill(again);
        QCOMPARE(updated.status, 200);
        QCOMPARE(rows("account.bill").size(), std::size_t(1));
        // D, E and F: the removed line is still a row of the table.
        QCOMPARE(rows("product.item_resource").size(), std::size_t(3));
        // 3 × 40 for the changed line and 1 × 10 for the new one; the removed line no longer
        // counts.
        QCOMPARE(updated.json["data"]["totalht"].get<double>(), 130.0);
    }

    // A line refused for whatever reason refuses the bill: nothing of the save is kept, a new
    // bill is not stored, an existing one keeps its header and lines, and the reason names the
    // refused line by its description.
    void aRefusedLineStoresNothing_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        // Three faults, each for a new and an existing bill, give six rows. The reason is a part
        // of the message, looked for anywhere in it.
        for (const bool existing : { false, true }) {
            const QString bill = existing ? "existing bill, " : "new bill, ";
            QTest::newRow(qPrintable(bill + "line failing"))
                << existing << "failing" << 500 << "panne";
            QTest::newRow(qPrintable(bill + "line of the wrong type"))
                << existing << "type" << 400 << "\"quantity\"";
            QTest::newRow(qPrintable(bill + "line of another bill"))
                << existing << "foreign" << 400 << "elle appartient à une autre facture";
        }
    }
    void aRefusedLineStoresNothing()
    {
        QFETCH(bool, existing);
        QFETCH(QString, fault);
        QFETCH(int, status);
        QFETCH(QString, reason);
        m_server->store().insert("account.bill",
            { { "id", 30 }, { "id_client", billTenant }, { "billno", "000030" },
                { "id_company", 5 }, { "total", 40.0 } });
        m_server->store().insert("product.item_resource",
            { { "id", 300 }, { "id_client", billTenant }, { "id_bill", 30 },
                { "description", "Stockée" }, { "quantity", 1 }, { "price", 40.0 } });
        // Taken before bill 31 may be added below; that bill is stored without lines, so this
        // snapshot stays good.
        const std::vector<Json> linesBefore = rows("product.item_resource");

        Json failing = billLine("Ligne E", 1, 25, 1);
        // The server is told to refuse the row described as "Ligne E", with the same status and
        // text that the reply is checked for.
        if (fault == "failing")
            m_server->refuseNextRow(
                "product.item_resource", "description", "Ligne E", status, "panne");
        else if (fault == "type")
            failing["quantity"] = "deux";
        else
            failing["id"] = 300;
        // The good line stands before the refused one: a save that stored the lines one by one and
        // then stopped would leave "Ligne D" behind, and the comparison of rows at the end would
        // show it.
        Json bill = saleRow("000031", { billLine("Ligne D", 1, 40, 1), failing });
        if (existing) {
            bill["id"] = 30;
            bill["billno"] = "000030";
        }
        if (existing && fault == "foreign") {
            // The line of another bill, sent with this one.
            m_server->store().insert("account.bill",
                { { "id", 31 }, { "id_client", billTenant }, { "billno", "000031" },
                    { "id_company", 5 } });
            bill["id"] = 31;
            bill["billno"] = "000031";
        }
        // Taken only now, so that bill 31 is part of what must stay the same.
        const std::vector<Json> billsBeforeSave = rows("account.bill");

        const BillReply reply = saveBill(bill);
        QCOMPARE(reply.status, status);
        const std::string message = reply.message();
        // rfind() with position 0 looks at the start only, so the message must begin with the
        // words that name the refused line.
        QVERIFY2(message.rfind("La ligne « Ligne E » n'est pas enregistrée : ", 0) == 0
                && message.find(reason.toStdString()) != std::string::npos,
            message.c_str());
        // Whole rows are compared, so a changed header or line is caught and not just a changed
        // count.
        QVERIFY(rows("account.bill") == billsBeforeSave);
        QVERIFY(rows("product.item_resource") == linesBefore);
    }

    // A sale or quote number names one bill of the tenant that is not deleted: another is
    // refused (409) with the reason and stores nothing; expenses, a deleted bill, another
    // tenant's bill, the same bill saved again and bills without number are no obstacle.
    void aSaleNumberIsUniqueInItsTenant_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<int>("status");
        // Both texts are kinds that the test below reads. A new kind needs a case of its own
        // there, or it is taken for a plain sale numbered 000042.
        QTest::newRow("sale after a sale") << "sale"
                                           << "sale" << 409;
        QTest::newRow("quote after a sale") << "sale"
                                            << "quote" << 409;
        QTest::newRow("sale after a deleted sale") << "deleted sale"
                                                   << "sale" << 200;
        QTest::newRow("sale after another tenant's sale") << "other tenant's sale"
                                                          << "sale" << 200;
        QTest::newRow("sale after an expense") << "expense"
                                               << "sale" << 200;
        QTest::newRow("expense after an expense") << "expense"
                                                  << "expense" << 200;
        QTest::newRow("the same sale saved again") << "sale"
                                                   << "same sale" << 200;
        QTest::newRow("sale without number after another") << "sale without number"
                                                           << "sale without number" << 200;
    }
    void aSaleNumberIsUniqueInItsTenant()
    {
        QFETCH(QString, stored);
        QFETCH(QString, saved);
        QFETCH(int, status);
        // Tells apart only "without", "quote" and "expense". The kinds "deleted sale", "other
        // tenant's sale" and "same sale" give a plain sale here and get their difference after the
        // call.
        const auto billOf = [](const QString& kind) {
            Json bill = saleRow(kind.contains("without") ? "" : "000042");
            if (kind == "quote")
                bill["is_quote"] = 1;
            if (kind == "expense") {
                bill["id_company"] = 0;
                bill["id_customer"] = 5;
            }
            return bill;
        };
        Json first = billOf(stored);
        // A fixed id, so that "same sale" can name this bill again; in the other rows the saved
        // bill keeps id 0 and is new.
        first["id"] = 40;
        if (stored == "deleted sale")
            first["is_deleted"] = 1;
        if (stored == "other tenant's sale")
            first["id_client"] = 8;
        m_server->store().insert("account.bill", first);
        Json second = billOf(saved);
        if (saved == "same sale")
            second["id"] = 40;
        second["lstItemResource"] = Json::array({ billLine("Ligne D", 1, 40, 1) });

        const BillReply reply = saveBill(second);
        QCOMPARE(reply.status, status);
        // A second row appears only when a new bill is accepted: the same sale is saved onto bill
        // 40, and a refused one adds nothing. A deleted bill and one of another tenant still
        // count.
        const std::size_t bills = status == 200 && saved != "same sale" ? 2 : 1;
        QCOMPARE(rows("account.bill").size(), bills);
        // The first bill was inserted without lines, so the one line expected comes from the
        // accepted save.
        QCOMPARE(rows("product.item_resource").size(), std::size_t(status == 200 ? 1 : 0));
        if (status == 409)
            QCOMPARE(
                reply.message(), std::string("Le numéro de facture « 000042 » est déjà utilisé"));
    }

    // A sale's number is stored without outer spaces and compared without them, a number stored
    // with spaces before this rule included.
    void aSaleNumberIsComparedWithoutOuterSpaces_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<int>("status");
        QTest::newRow("spaces around a taken number") << "0777007"
                                                      << " 0777007 " << 409;
        // A tab counts as outer space too, so "0777007\t" is the same number as "0777007".
        QTest::newRow("a tab after a taken number") << "0777007"
                                                    << "0777007\t" << 409;
        QTest::newRow("taken number stored with spaces") << " 0777007 "
                                                         << "0777007" << 409;
        QTest::newRow("spaces around a free number") << "0777007"
                                                     << " 0777008 " << 200;
    }

    void aSaleNumberIsComparedWithoutOuterSpaces()
    {
        QFETCH(QString, stored);
        QFETCH(QString, saved);
        QFETCH(int, status);
        // Inserted directly, so a number with outer spaces stays as written, as one stored before
        // the rule would be.
        Json first = saleRow(stored.toStdString());
        first["id"] = 40;
        m_server->store().insert("account.bill", first);

        const BillReply reply
            = saveBill(saleRow(saved.toStdString(), { billLine("Ligne", 1, 40, 1) }));
        QCOMPARE(reply.status, status);
        // trimmed() drops tabs as well as spaces, which gives the number as the server must store
        // it and quote it in a refusal.
        const std::string number = saved.trimmed().toStdString();
        if (status == 409) {
            QCOMPARE(reply.message(), "Le numéro de facture « " + number + " » est déjà utilisé");
            QCOMPARE(rows("account.bill").size(), std::size_t(1));
            return;
        }
        QCOMPARE(reply.json["data"]["billno"].get<std::string>(), number);
        // The row is read from the store as well: a trimmed number in the reply does not prove
        // that the stored one is trimmed.
        QCOMPARE(m_server->store()
                     .rowsById("account.bill", billTenant, { reply.json["data"]["id"].get<int>() })
                     .at(0)["billno"]
                     .get<std::string>(),
            number);
    }
};

AUMIRA_TEST(TestBillSaves)
#include "tst_bill_saves.moc"
