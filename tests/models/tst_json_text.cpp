/*
 * Checks the JSON reader from two sides: where its nesting and size limits fall, and whether long
 * texts give the same result as the library's plain parse. The limit rows carry their expected
 * outcome, while the long-text rows carry none, since the library's answer is worked out during
 * the test. tryParse reports a refusal by an empty optional and parse by an exception.
 */
#include "data/models/json_text.h"
#include "test_registry.h"

#include <QTest>

#include <string>

#include <nlohmann/json.hpp>

namespace {
// Opens and closes the given number of arrays with nothing inside: a depth of 3 gives [[[]]].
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
        // The object adds one level around maxDepth arrays, which makes maxDepth + 1 in total.
        QTest::newRow("objects count as levels") << QByteArray::fromStdString(
            std::string("{\"a\":") + nestedArrays(JsonText::maxDepth) + "}")
                                                 << false;
        // A count of raw brackets would find 1001 levels where there is one. The escaped quote
        // before the closing one must not be taken for the end of the text.
        QTest::newRow("brackets inside texts are no nesting")
            << QByteArray::fromStdString("[\"" + std::string(1000, '[') + "\\\"\"]") << true;
        // The two quotes count towards the size: maxBytes - 2 letters plus 2 quotes make exactly
        // maxBytes, and the next row has one letter more.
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
            // A plain syntax error has the same exception type, so the message is what proves that
            // a limit caused the refusal.
            QVERIFY2(QByteArray(error.what()).contains(" deeper than ")
                    || QByteArray(error.what()).contains(" longer than "),
                error.what());
        }
    }

    // Long texts (a file's Base64) read to the same value as the library's own parse gives, in
    // every place and form, and a long text that the library refuses is refused.
    void longTextsReadAsTheLibraryReads_data()
    {
        QTest::addColumn<QByteArray>("text");
        const std::string base64(100 * 1024, 'A');
        const auto row = [](const std::string& text) { return QByteArray::fromStdString(text); };
        // The second text ends in an extra B, so mixing up the two long values would show.
        QTest::newRow("in a row of a list") << row("{\"data\":[{\"id\":1,\"byte_document\":\""
            + base64 + "\",\"name\":\"a\"},{\"id\":2,\"byte_document\":\"" + base64 + "B\"}]}");
        QTest::newRow("as a key") << row("{\"" + base64 + "\" : 1}");
        QTest::newRow("with escapes") << row("[\"" + base64 + "\\/\\u00e9\\\"\"]");
        QTest::newRow("with the mark's escape elsewhere")
            << row("[\"\\u0000\",\"" + base64 + "\"]");
        QTest::newRow("with letters beyond ASCII") << row("[\"" + base64 + "é\"]");
        // JSON allows a tab inside a text only as an escape, so this raw one must be refused, as
        // must the byte below, which cannot occur in UTF-8.
        QTest::newRow("with a control character") << row("[\"" + base64 + "\t\"]");
        QTest::newRow("with a broken UTF-8 byte") << row("[\"" + base64 + "\xff\"]");
        QTest::newRow("not closed") << row("[\"" + base64 + "\"");
    }

    void longTextsReadAsTheLibraryReads()
    {
        QFETCH(QByteArray, text);
        const std::string_view view(text.constData(), static_cast<std::size_t>(text.size()));
        // With exceptions turned off, the library returns a discarded value for bad input, which
        // stands for a refusal in the comparison below.
        const Json expected = Json::parse(view, nullptr, false);
        const std::optional<Json> read = JsonText::tryParse(view);
        QCOMPARE(read.has_value(), !expected.is_discarded());
        if (read)
            QVERIFY(*read == expected);
    }
};

AUMIRA_TEST(TestJsonText)
#include "tst_json_text.moc"
