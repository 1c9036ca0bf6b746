#include "test_registry.h"

#include "condition_parser.h"
#include "request_error.h"
#include "row_store.h"

#include <QTest>

#include <memory>

#include <nlohmann/json.hpp>

using testserver::ConditionParser;
using testserver::Json;
using testserver::RequestError;
using testserver::RowStore;

namespace {
const char* const fixtureRows[] = {
    "{\"id\": 1, \"id_client\": 1, \"name\": \"Alice\", \"age\": 30, \"city\": \"Paris\", "
    "\"is_deleted\": 0, \"note\": null}",
    "{\"id\": 2, \"id_client\": 1, \"name\": \"bob\", \"age\": 25, \"city\": \"Lyon\", "
    "\"is_deleted\": 1}",
    "{\"id\": 3, \"id_client\": 1, \"name\": \"O'Brien\", \"age\": 40, \"city\": \"Paris\", "
    "\"is_deleted\": 0, \"note\": \"x\"}",
    "{\"id\": 4, \"id_client\": 1, \"name\": \"Zoé\", \"age\": 35.5, \"reminderdate\": "
    "\"2024-03-05\", \"is_deleted\": 0, \"lstAddress\": []}",
};
} // namespace

// Condition texts run against a few rows: what each form of the grammar finds, and which texts
// it refuses before anything reaches SQL.
class TestConditionGrammar : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RowStore> m_store;

    QList<int> idsFound(const QString& condition)
    {
        QList<int> ids;
        const auto parsed = ConditionParser::parse(condition.toStdString(), "data");
        for (const Json& row : m_store->list("public.type", 1, parsed, std::nullopt))
            ids.append(row["id"].get<int>());
        return ids;
    }

private slots:
    void init()
    {
        m_store = std::make_unique<RowStore>(":memory:");
        for (const char* row : fixtureRows)
            m_store->insert("public.type", Json::parse(row));
    }

    void findsRows_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("empty") << "" << QList<int> { 1, 2, 3, 4 };
        QTest::newRow("text equality") << "city = 'Paris'" << QList<int> { 1, 3 };
        QTest::newRow("doubled quote") << "name = 'O''Brien'" << QList<int> { 3 };
        QTest::newRow("escaped injection") << "name = 'x'' OR ''1''=''1'" << QList<int> {};
        QTest::newRow("range with AND") << "age >= 30 AND age < 40" << QList<int> { 1, 4 };
        QTest::newRow("<>") << "age <> 25" << QList<int> { 1, 3, 4 };
        QTest::newRow("!=") << "age != 25" << QList<int> { 1, 3, 4 };
        QTest::newRow("negative number") << "age > -5 and age <= 25" << QList<int> { 2 };
        QTest::newRow("LIKE keeps case") << "name LIKE 'a%'" << QList<int> {};
        QTest::newRow("LIKE") << "name LIKE '%b%'" << QList<int> { 2 };
        QTest::newRow("ILIKE") << "name ilike 'A%'" << QList<int> { 1 };
        QTest::newRow("NOT LIKE") << "name NOT LIKE '%e%'" << QList<int> { 2, 4 };
        QTest::newRow("BETWEEN") << "age BETWEEN 25 AND 30" << QList<int> { 1, 2 };
        QTest::newRow("NOT BETWEEN") << "age NOT BETWEEN 25 AND 30" << QList<int> { 3, 4 };
        QTest::newRow("date BETWEEN")
            << "reminderdate BETWEEN '2024-03-01' and '2024-03-31'" << QList<int> { 4 };
        QTest::newRow("IN") << "age IN (25, 40)" << QList<int> { 2, 3 };
        QTest::newRow("NOT IN") << "name NOT IN ('bob', 'Zoé')" << QList<int> { 1, 3 };
        QTest::newRow("IS NULL: null or absent") << "note IS NULL" << QList<int> { 1, 2, 4 };
        QTest::newRow("IS NOT NULL") << "note is not null" << QList<int> { 3 };
        QTest::newRow("NOT, OR, parentheses")
            << "NOT (city = 'Paris' OR age > 35) AND (is_deleted = 1 or is_deleted is null)"
            << QList<int> { 2 };
        QTest::newRow("names fold to lower case") << "CITY = 'Lyon'" << QList<int> { 2 };
        QTest::newRow("quoted name kept as written")
            << "\"lstAddress\" IS NOT NULL" << QList<int> { 4 };
        QTest::newRow("TRUE and FALSE") << "is_deleted = TRUE" << QList<int> { 2 };
        QTest::newRow("ORDER BY DESC")
            << "is_deleted=0 ORDER BY age DESC" << QList<int> { 3, 4, 1 };
        QTest::newRow("ORDER BY alone")
            << "order by city asc, name desc" << QList<int> { 4, 2, 3, 1 };
    }

    void findsRows()
    {
        QFETCH(QString, condition);
        QFETCH(QList<int>, ids);
        QCOMPARE(idsFound(condition), ids);
    }

    void refusesTextsOutsideTheGrammar_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::newRow("second statement") << "city = 'Paris'; DROP TABLE \"public.type\"";
        QTest::newRow("comment") << "city = 'Paris' -- x";
        QTest::newRow("missing value") << "city = ";
        QTest::newRow("missing operator") << "city 'Paris'";
        QTest::newRow("open parenthesis") << "(city = 'Paris'";
        QTest::newRow("unterminated text") << "city = 'Paris";
        QTest::newRow("keyword as a name") << "and = 1";
        QTest::newRow("function call") << "lower(city) = 'paris'";
        QTest::newRow("empty IN") << "age IN ()";
        QTest::newRow("ORDER BY nothing") << "city = 'Paris' ORDER BY";
        QTest::newRow("LIMIT") << "city = 'Paris' LIMIT 1";
        QTest::newRow("number glued to a name") << "age = 1abc";
        QTest::newRow("quote inside a quoted name") << "\"ci\"\"ty\" = 'Paris'";
        QTest::newRow("too deep") << QString(200, '(') + "age = 1" + QString(200, ')');
    }

    void refusesTextsOutsideTheGrammar()
    {
        QFETCH(QString, condition);
        try {
            ConditionParser::parse(condition.toStdString(), "data");
            QFAIL("the condition was accepted");
        } catch (const RequestError& error) {
            QCOMPARE(error.status(), 400);
            QVERIFY(QString::fromUtf8(error.what()).startsWith("Condition invalide : "));
        }
        QCOMPARE(idsFound("").size(), 4);
    }
};

AUMIRA_TEST(TestConditionGrammar)
#include "tst_condition_grammar.moc"
