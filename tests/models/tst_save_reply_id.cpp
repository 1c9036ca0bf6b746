/*
 * Feeds a table of reply texts to savedIdFromReply and compares the id it finds, with 0 in the
 * table standing for no id.
 */
#include "data/models/save_reply_id.h"
#include "json_test_support.h"
#include "test_registry.h"

#include <QTest>

class TestSaveReplyId : public QObject
{
    Q_OBJECT

private slots:
    void readsTheNewId_data();
    void readsTheNewId();
};

void TestSaveReplyId::readsTheNewId_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("expected");
    QTest::newRow("list") << R"([{"id":42},{"id":7}])" << 42;
    QTest::newRow("map") << R"({"id":42,"name":"x"})" << 42;
    QTest::newRow("integer") << "42" << 42;
    QTest::newRow("empty list") << "[]" << 0;
    QTest::newRow("id as text") << R"({"id":"42"})" << 0;
    // A real number is refused, not rounded down to 42.
    QTest::newRow("real id") << R"({"id":42.5})" << 0;
    QTest::newRow("text") << R"("42")" << 0;
    QTest::newRow("null") << "null" << 0;
    QTest::newRow("negative") << "-3" << 0;
    QTest::newRow("above int") << "4294967296" << 0;
}

void TestSaveReplyId::readsTheNewId()
{
    QFETCH(QString, data);
    QFETCH(int, expected);
    const std::optional<int> id = savedIdFromReply(JsonTest::parse(data.toUtf8()));
    QCOMPARE(id.value_or(0), expected);
    // Tells an absent id from an id of 0: 4294967296 is 2^32, which cut to 32 bits would give 0
    // and pass the comparison above.
    QCOMPARE(id.has_value(), expected > 0);
    QVERIFY(!savedIdFromReply(std::nullopt));
}

AUMIRA_TEST(TestSaveReplyId)
#include "tst_save_reply_id.moc"
