/*
 * Runs condition texts through ConditionParser and puts accepted ones to an in-memory SQLite
 * store. One class checks which rows each form of the grammar finds and which texts are refused;
 * the other builds texts right at the parser's limits and one step past them. A refusal is a
 * RequestError with status 400 thrown by the parser, before the store is asked. The store's list()
 * receives the parsed condition and not the text.
 */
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
// The expected ids depend on what the rows lack: note is null in row 1 and absent in 2 and 4, city
// is absent in 4, and only 4 has reminderdate and lstAddress. Row 1 also serves alone in the test
// of the limits.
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

    // Returns the ids in the order the store gives them, which the ORDER BY rows rely on. A
    // refused text throws RequestError out of here, so a test that expects rows fails.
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
        // ":memory:" opens a new database each time, so every data row starts with just the four
        // fixture rows.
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
        // The doubled quotes stay within the text, so the name looked for is x' OR '1'='1 and no
        // row has it. If the text ended early, the OR would find every row.
        QTest::newRow("escaped injection") << "name = 'x'' OR ''1''=''1'" << QList<int> {};
        QTest::newRow("range with AND") << "age >= 30 AND age < 40" << QList<int> { 1, 4 };
        QTest::newRow("<>") << "age <> 25" << QList<int> { 1, 3, 4 };
        QTest::newRow("!=") << "age != 25" << QList<int> { 1, 3, 4 };
        QTest::newRow("negative number") << "age > -5 and age <= 25" << QList<int> { 2 };
        // SQLite's own LIKE ignores ASCII case by default and would find Alice here; the grammar's
        // LIKE must not, and ILIKE is the form that does.
        QTest::newRow("LIKE keeps case") << "name LIKE 'a%'" << QList<int> {};
        QTest::newRow("LIKE") << "name LIKE '%b%'" << QList<int> { 2 };
        QTest::newRow("ILIKE") << "name ilike 'A%'" << QList<int> { 1 };
        // The é of Zoé is not an e, so row 4 is found along with bob.
        QTest::newRow("NOT LIKE") << "name NOT LIKE '%e%'" << QList<int> { 2, 4 };
        // Both ends belong to the range: the ages 25 and 30 are found.
        QTest::newRow("BETWEEN") << "age BETWEEN 25 AND 30" << QList<int> { 1, 2 };
        QTest::newRow("NOT BETWEEN") << "age NOT BETWEEN 25 AND 30" << QList<int> { 3, 4 };
        QTest::newRow("date BETWEEN")
            << "reminderdate BETWEEN '2024-03-01' and '2024-03-31'" << QList<int> { 4 };
        QTest::newRow("IN") << "age IN (25, 40)" << QList<int> { 2, 3 };
        QTest::newRow("NOT IN") << "name NOT IN ('bob', 'Zoé')" << QList<int> { 1, 3 };
        QTest::newRow("IS NULL: null or absent") << "note IS NULL" << QList<int> { 1, 2, 4 };
        QTest::newRow("IS NOT NULL") << "note is not null" << QList<int> { 3 };
        // Row 4 has no city, but its age of 35.5 makes the OR true, so NOT drops it with the two
        // rows of Paris. Row 2 is left, and its is_deleted is 1.
        QTest::newRow("NOT, OR, parentheses")
            << "NOT (city = 'Paris' OR age > 35) AND (is_deleted = 1 or is_deleted is null)"
            << QList<int> { 2 };
        QTest::newRow("names fold to lower case") << "CITY = 'Lyon'" << QList<int> { 2 };
        // Without the quotes the name would fold to lstaddress, which no row has.
        QTest::newRow("quoted name kept as written")
            << "\"lstAddress\" IS NOT NULL" << QList<int> { 4 };
        QTest::newRow("TRUE and FALSE") << "is_deleted = TRUE" << QList<int> { 2 };
        // The ages are 40, 35.5 and 30 for rows 3, 4 and 1; row 2 is left out as deleted.
        QTest::newRow("ORDER BY DESC")
            << "is_deleted=0 ORDER BY age DESC" << QList<int> { 3, 4, 1 };
        // Row 4 has no city and comes before every city, then Lyon, then Paris with O'Brien ahead
        // of Alice.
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
        // A complete condition followed by anything outside the grammar is refused as a whole, and
        // not cut off after its valid part; the comment and LIMIT rows test the same.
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
        // A doubled quote is accepted within a text value but not within a quoted name.
        QTest::newRow("quote inside a quoted name") << "\"ci\"\"ty\" = 'Paris'";
        QTest::newRow("too deep") << QString(200, '(') + "age = 1" + QString(200, ')');
        QTest::newRow("letter outside ASCII") << "é = 1";
    }

    void refusesTextsOutsideTheGrammar()
    {
        QFETCH(QString, condition);
        try {
            ConditionParser::parse(condition.toStdString(), "data");
            // Reached only if parse() did not throw; QFAIL then returns from the test. An
            // exception of another type is not caught below and fails the test as well.
            QFAIL("the condition was accepted");
        } catch (const RequestError& error) {
            QCOMPARE(error.status(), 400);
            QVERIFY(QString::fromUtf8(error.what()).startsWith("Condition invalide : "));
        }
        // After the refusal the empty condition still finds the four rows, so the store was left
        // as it was.
        QCOMPARE(idsFound("").size(), 4);
    }
};

// Conditions at each limit of the grammar, and one step past it. Every accepted text must also
// run in SQLite, whose own limits (parser stack, expression depth, ORDER BY terms, bound
// variables) sit above the grammar's: a text is either refused with 400 or answered.
class TestConditionLimits : public QObject
{
    Q_OBJECT

private:
    static QString repeated(const QString& piece, int count, const QString& separator = {})
    {
        // The separator stands only between the pieces, so a list does not end in a dangling AND
        // or comma that would be refused for another reason than its length.
        QStringList pieces;
        for (int i = 0; i < count; ++i)
            pieces.append(piece);
        return pieces.join(separator);
    }

    // The nesting that costs SQLite's parser the most per level: pending OR and AND terms
    // before each parenthesis.
    static QString nestedGroups(int levels, const QString& opening, const QString& inner)
    {
        // Two levels with "(" and "age = 3" give age = 1 OR age = 2 AND (age = 1 OR age = 2 AND
        // (age = 3)). One ")" is added per level, so the opening must hold exactly one
        // parenthesis.
        return repeated("age = 1 OR age = 2 AND " + opening, levels) + inner + QString(levels, ')');
    }

private slots:
    void limitsSitBelowSqlite_data()
    {
        // The limits are read from the parser, so the rows follow when a limit changes. The counts
        // 43, 998 and 2001 are fixed and must stay above the limits to be refused.
        const int depth = ConditionParser::maxNesting;
        const int terms = ConditionParser::maxTerms;
        const int keys = ConditionParser::maxOrderKeys;
        QTest::addColumn<QString>("condition");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("NOT chain at the limit") << repeated("NOT ", depth) + "age = 1" << true;
        QTest::newRow("NOT chain one past") << repeated("NOT ", depth + 1) + "age = 1" << false;
        QTest::newRow("NOT chain SQLite refused") << repeated("NOT ", 43) + "age = 1" << false;
        QTest::newRow("groups at the limit") << nestedGroups(depth, "(", "age = 3") << true;
        QTest::newRow("groups one past") << nestedGroups(depth + 1, "(", "age = 3") << false;
        // A NOT and its parenthesis count as two levels, so half of maxNesting groups reach the
        // limit and one more NOT goes past it. This holds for an even maxNesting.
        QTest::newRow("negated groups at the limit")
            << nestedGroups(depth / 2, "NOT (", "age = 3") << true;
        QTest::newRow("negated groups one past")
            << nestedGroups(depth / 2, "NOT (", "NOT age = 3") << false;
        QTest::newRow("AND terms at the limit") << repeated("age = 1", terms, " AND ") << true;
        QTest::newRow("AND terms one past") << repeated("age = 1", terms + 1, " AND ") << false;
        QTest::newRow("OR terms at the limit") << repeated("age = 1", terms, " OR ") << true;
        QTest::newRow("998 OR terms") << repeated("age = 1", 998, " OR ") << false;
        QTest::newRow("ORDER BY keys at the limit")
            << "ORDER BY " + repeated("age DESC", keys, ", ") << true;
        QTest::newRow("ORDER BY keys one past")
            << "ORDER BY " + repeated("age", keys + 1, ", ") << false;
        QTest::newRow("2001 ORDER BY keys") << "ORDER BY " + repeated("age", 2001, ", ") << false;
        // The longest list accepted has maxValues - 1 entries; one of maxValues entries is already
        // refused.
        QTest::newRow("values at the limit")
            << "age IN (" + repeated("1", int(ConditionParser::maxValues) - 1, ",") + ")" << true;
        QTest::newRow("values one past")
            << "age IN (" + repeated("1", int(ConditionParser::maxValues), ",") + ")" << false;
        // The limit counts bytes; "a" and "%" take one byte each in UTF-8, so here the number of
        // characters is the same.
        const int pattern = int(ConditionParser::maxPatternBytes);
        QTest::newRow("LIKE pattern at the limit")
            << "name LIKE '" + QString(pattern, 'a') + "'" << true;
        QTest::newRow("LIKE pattern one past")
            << "name LIKE '" + QString(pattern + 1, 'a') + "'" << false;
        QTest::newRow("ILIKE pattern one past")
            << "name NOT ILIKE '" + QString(pattern + 1, '%') + "'" << false;
    }

    void limitsSitBelowSqlite()
    {
        QFETCH(QString, condition);
        QFETCH(bool, accepted);
        RowStore store(":memory:");
        store.insert("public.type", Json::parse(fixtureRows[0]));
        try {
            const auto parsed = ConditionParser::parse(condition.toStdString(), "data");
            // Ends the test for a text that should have been refused, so list() runs accepted
            // texts only.
            QVERIFY2(accepted, "the condition was accepted");
            // The rows found do not matter, only that SQLite runs the condition. An exception here
            // fails the test: a RequestError meets the check that the text was to be refused, and
            // another type is not caught.
            store.list("public.type", 1, parsed, std::nullopt);
        } catch (const RequestError& error) {
            QVERIFY2(!accepted, error.what());
            QCOMPARE(error.status(), 400);
        }
    }
};

AUMIRA_TEST(TestConditionGrammar)
AUMIRA_TEST(TestConditionLimits)
#include "tst_condition_grammar.moc"
