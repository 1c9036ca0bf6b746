#include "data/models/json_text.h"
#include "test_registry.h"

#include <QTest>

#include <string>

#include <nlohmann/json.hpp>

namespace {
std::string nestedArrays(int depth)
{
    return std::string(static_cast<std::size_t>(depth), '[')
        + std::string(static_cast<std::size_t>(depth), ']');
}
} // namespace

// The program's one JSON reader: texts within its nesting and size limits read as JSON does,
// texts past them are refused before a value is built.
class TestJsonText : public QObject
{
    Q_OBJECT

private slots:
    void limits_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("read");
        QTest::newRow("at the nesting limit")
            << QByteArray::fromStdString(nestedArrays(JsonText::maxDepth)) << true;
        QTest::newRow("one level past it")
            << QByteArray::fromStdString(nestedArrays(JsonText::maxDepth + 1)) << false;
        QTest::newRow("objects count as levels") << QByteArray::fromStdString(
            std::string("{\"a\":") + nestedArrays(JsonText::maxDepth) + "}")
                                                 << false;
        QTest::newRow("brackets inside texts are no nesting")
            << QByteArray::fromStdString("[\"" + std::string(1000, '[') + "\\\"\"]") << true;
        QTest::newRow("at the size limit")
            << QByteArray::fromStdString("\"" + std::string(JsonText::maxBytes - 2, 'a') + "\"")
            << true;
        QTest::newRow("one byte past it")
            << QByteArray::fromStdString("\"" + std::string(JsonText::maxBytes - 1, 'a') + "\"")
            << false;
    }

    void limits()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, read);
        const std::string_view view(text.constData(), static_cast<std::size_t>(text.size()));
        QCOMPARE(JsonText::tryParse(view).has_value(), read);
        if (read)
            return;
        try {
            JsonText::parse(view);
            QFAIL("read a text past the limits");
        } catch (const Json::parse_error& error) {
            QVERIFY2(QByteArray(error.what()).contains(" deeper than ")
                    || QByteArray(error.what()).contains(" longer than "),
                error.what());
        }
    }
};

AUMIRA_TEST(TestJsonText)
#include "tst_json_text.moc"
