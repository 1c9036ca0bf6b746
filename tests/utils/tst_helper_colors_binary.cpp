/*
 * Table-driven checks of two kinds of helpers. The first part covers colours: Helper reads them
 * from text and picks black or white over a background, while ReadableInk keeps, fades or shifts
 * an ink so that it stays readable at 4.5:1. The second part covers Base64: Helper::handleBinary
 * turns a JSON value or raw bytes into binary data, and decodeBase64Note does the same for note
 * text, both unwrapping several layers. Each _data method fills the rows for the test of the same
 * name, and the tests share no changing state.
 */
#include "data/models/read_errors.h"
#include "data/models/readable_ink.h"
#include "test_registry.h"
#include "utils/helper.h"

#include <QTest>

#include <nlohmann/json.hpp>

class TestHelperColorsBinary : public QObject
{
    Q_OBJECT

private slots:
    void readsColours_data();
    void readsColours();
    void refusesColourWithoutHash();
    void contrast_data();
    void contrast();
    void readableText_data();
    void readableText();
    void fadedInkStaysReadable_data();
    void fadedInkStaysReadable();
    void colouredInkReadsAndKeepsItsHue_data();
    void colouredInkReadsAndKeepsItsHue();
    void handleBinary_data();
    void handleBinary();
    void handleBinaryAcceptsBytes();
    void decodesNotes_data();
    void decodesNotes();
};

void TestHelperColorsBinary::readsColours_data()
{
    QTest::addColumn<QString>("text");
    // Packed as 0xAARRGGBB, so the alpha is compared along with the colour.
    QTest::addColumn<uint>("argb");
    QTest::newRow("opaque") << "#1E88E5" << 0xFF1E88E5u;
    // Eight digits carry their own alpha first, here 0x80; six digits get 0xFF.
    QTest::newRow("with alpha") << "#801E88E5" << 0x801E88E5u;
    QTest::newRow("empty is transparent") << "" << 0x000FFFFFu;
    // Three digits are not widened to white. An FF before them makes FFFFF, which as a number is
    // 0x000FFFFF and has alpha 0.
    QTest::newRow("short form") << "#FFF" << 0x000FFFFFu;
    // Digits without a hash are read as a decimal number: 16711680 is 0x00FF0000, so the alpha is
    // 0 here too.
    QTest::newRow("decimal") << "16711680" << 0x00FF0000u;
}

void TestHelperColorsBinary::readsColours()
{
    QFETCH(QString, text);
    QFETCH(uint, argb);
    QCOMPARE(Helper::getVelkinColor(text).rgba(), argb);
}

void TestHelperColorsBinary::refusesColourWithoutHash()
{
    // Without a hash, hexadecimal digits are not a decimal number, so the text is refused instead
    // of being guessed at.
    QVERIFY_THROWS_EXCEPTION(FormatError, Helper::getVelkinColor(QStringLiteral("FF0000")));
    QVERIFY_THROWS_EXCEPTION(FormatError, Helper::getVelkinColor(QStringLiteral("red")));
}

void TestHelperColorsBinary::contrast_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<QColor>("text");
    QTest::newRow("white") << "#FFFFFF" << QColor(Qt::black);
    QTest::newRow("black") << "#000000" << QColor(Qt::white);
    // White is expected although black has the higher contrast ratio on this grey, about 5.3
    // against 3.9. This choice therefore follows another rule than ReadableInk::on.
    QTest::newRow("mid grey") << "#808080" << QColor(Qt::white);
    QTest::newRow("yellow") << "#FFFF00" << QColor(Qt::black);
}

void TestHelperColorsBinary::contrast()
{
    QFETCH(QString, background);
    QFETCH(QColor, text);
    QCOMPARE(Helper::getContrastColor(background), text);
    QCOMPARE(Helper::getContrastColor(background).alpha(), 255);
}

void TestHelperColorsBinary::readableText_data()
{
    QTest::addColumn<QColor>("preferred");
    QTest::addColumn<QColor>("background");
    // The ink expected back: the preferred one if it reaches 4.5:1, else black or white. A QColor
    // built from a plain 0xRRGGBB number is opaque.
    QTest::addColumn<QColor>("ink");
    // Below 4.5:1 the ink changes, to the one that stands out more.
    QTest::newRow("white on the light blue button")
        << QColor(Qt::white) << QColor(0x448AFF) << QColor(Qt::black);
    // White gives about 2.2:1 on this orange and black about 9.7:1.
    QTest::newRow("white on the orange button")
        << QColor(Qt::white) << QColor(0xFF9800) << QColor(Qt::black);
    QTest::newRow("white on the session button")
        << QColor(Qt::white) << QColor(0x2196F3) << QColor(Qt::black);
    // The swap works the other way too: black gives about 3.0:1 here and white about 7.0:1.
    QTest::newRow("black on a dark purple type")
        << QColor(Qt::black) << QColor(0x8E24AA) << QColor(Qt::white);
    // A readable colour is kept, even one that is neither black nor white.
    QTest::newRow("white on dark blue")
        << QColor(Qt::white) << QColor(0x1565C0) << QColor(Qt::white);
    QTest::newRow("black on a pale type")
        << QColor(Qt::black) << QColor(0xE1BEE7) << QColor(Qt::black);
    // About 6.6:1, so the red is returned as it is and not turned to black.
    QTest::newRow("dark red on white") << QColor(0xB71C1C) << QColor(Qt::white) << QColor(0xB71C1C);
}

void TestHelperColorsBinary::readableText()
{
    QFETCH(QColor, preferred);
    QFETCH(QColor, background);
    QFETCH(QColor, ink);
    const QColor chosen = ReadableInk::on(background, preferred);
    QCOMPARE(chosen, ink);
    QVERIFY(ReadableInk::contrastRatio(chosen, background) >= 4.5);
    // The top of the scale, (1 + 0.05) / (0 + 0.05) = 21, fixes the formula that the 4.5 limit
    // relies on.
    QCOMPARE(ReadableInk::contrastRatio(Qt::black, Qt::white), 21.0);
}

void TestHelperColorsBinary::fadedInkStaysReadable_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<double>("opacity");
    // First row: 0.6 × 255 + 0.4 × 33 is about 166, or 0xA6. In the second, black at 60 % gives
    // about 3.7:1; the expected colour keeps about 30 % of the background (green 150 becomes 45),
    // so the ink is near 70 % and just passes 4.5:1.
    QTest::addColumn<QColor>("drawn");
    // A blend that reads is drawn as asked.
    QTest::newRow("white at 60 % on the dark bar")
        << QColor(0x212121) << QColor(Qt::white) << 0.6 << QColor(0xA6A6A6);
    // One that does not is strengthened only as far as it needs: it stays dimmer than the ink.
    QTest::newRow("black at 60 % on the light bar")
        << QColor(0x2196F3) << QColor(Qt::black) << 0.6 << QColor(0x0A2D49);
    // An ink that never reads is drawn whole.
    QTest::newRow("grey on grey") << QColor(0x888888) << QColor(0x555555) << 0.5
                                  << QColor(0x555555);
}

void TestHelperColorsBinary::fadedInkStaysReadable()
{
    QFETCH(QColor, background);
    QFETCH(QColor, ink);
    QFETCH(double, opacity);
    QFETCH(QColor, drawn);
    QCOMPARE(ReadableInk::faded(background, ink, opacity), drawn);
}

void TestHelperColorsBinary::colouredInkReadsAndKeepsItsHue_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("ink");
    // Says whether the ink must come back untouched; the exact colour of a moved ink is not fixed
    // by the table.
    QTest::addColumn<bool>("unchanged");
    // The calendar's weekend red on the dark grid (2.5:1) and on white (4.0:1) is moved; a red
    // that already reads stays as it is.
    QTest::newRow("red on the dark grid") << QColor(0x424242) << QColor(Qt::red) << false;
    QTest::newRow("red on white") << QColor(Qt::white) << QColor(Qt::red) << false;
    QTest::newRow("dark red on white") << QColor(Qt::white) << QColor(0xB71C1C) << true;
}

void TestHelperColorsBinary::colouredInkReadsAndKeepsItsHue()
{
    QFETCH(QColor, background);
    QFETCH(QColor, ink);
    QFETCH(bool, unchanged);
    const QColor drawn = ReadableInk::toward(background, ink);
    QVERIFY2(ReadableInk::contrastRatio(drawn, background) >= 4.5, qPrintable(drawn.name()));
    // Works both ways: an ink that already reads must not move, and one that does not must.
    QCOMPARE(drawn == ink, unchanged);
    // Still red: its red channel leads the other two.
    QVERIFY2(drawn.red() > drawn.green() + 40 && drawn.red() > drawn.blue() + 40,
        qPrintable(drawn.name()));
}

namespace {
const QByteArray pngBytes = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
}

void TestHelperColorsBinary::handleBinary_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("expected");
    // True when no value at all is expected; the expected bytes are then not looked at.
    QTest::addColumn<bool>("none");
    // Base64 of Base64: one decoding still gives text, so the helper has to go on until it reaches
    // the image.
    const QByteArray twice = pngBytes.toBase64().toBase64();
    QTest::newRow("png wrapped twice") << QByteArray("\"" + twice + "\"") << pngBytes << false;
    QTest::newRow("png wrapped four times")
        << QByteArray("\"" + twice.toBase64().toBase64() + "\"") << pngBytes << false;
    QTest::newRow("three bytes") << QByteArray("\"AQID\"") << QByteArray("\x01\x02\x03") << false;
    // The doubled backslash leaves a JSON escape, which parsing turns into a real line break
    // inside the Base64; it must be skipped.
    QTest::newRow("line breaks") << QByteArray("\"SGVs\\nbG8=\"") << QByteArray("Hello") << false;
    // Here - and _ stand for + and /, values 62 and 63. With 8 as 60, the bits are 111110 111111
    // 111100, which give the bytes FB and FF.
    QTest::newRow("url-safe alphabet") << QByteArray("\"-_8=\"") << QByteArray("\xfb\xff") << false;
    // One text may mix both alphabets and hold spaces and tabs.
    QTest::newRow("both alphabets, spaced")
        << QByteArray("\" -/8=\\t\"") << QByteArray("\xfb\xff") << false;
    // Each number keeps its low byte: 256 becomes 00 and -1 becomes FF. The length 4 is given
    // because the expected bytes contain a zero, which would otherwise end them early.
    QTest::newRow("byte values") << QByteArray("[72, 105, 256, -1]") << QByteArray("Hi\x00\xff", 4)
                                 << false;
    // Empty text means no value, not an empty array of bytes.
    QTest::newRow("empty text") << QByteArray("\"\"") << QByteArray() << true;
    QTest::newRow("bad base64") << QByteArray("\"@@@@\"") << QByteArray() << true;
    // Both letters belong to the alphabet, but the length is not a multiple of four, so a short
    // word is not taken for data.
    QTest::newRow("unpadded text") << QByteArray("\"OK\"") << QByteArray() << true;
    // Spaces are left out of the count: six characters remain, still not a multiple of four.
    QTest::newRow("unpadded with spaces") << QByteArray("\"AQID AQ\"") << QByteArray() << true;
    // A single element that is not a number refuses the whole array.
    QTest::newRow("array with text") << QByteArray("[1, \"a\"]") << QByteArray() << true;
    QTest::newRow("number") << QByteArray("5") << QByteArray() << true;
    QTest::newRow("null") << QByteArray("null") << QByteArray() << true;
}

void TestHelperColorsBinary::handleBinary()
{
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, expected);
    QFETCH(bool, none);
    const std::optional<QByteArray> bytes = Helper::handleBinary(Json::parse(json.toStdString()));
    // Presence is compared first, so a missing value fails here and is never dereferenced below.
    QCOMPARE(bytes.has_value(), !none);
    if (bytes)
        QCOMPARE(*bytes, expected);
}

void TestHelperColorsBinary::handleBinaryAcceptsBytes()
{
    // Raw bytes that are neither an image nor Base64 come out unchanged.
    const QByteArray raw("\x01\x02\xfe\xfd\x00", 5);
    QCOMPARE(Helper::handleBinary(raw), raw);
    // Bytes that hold Base64 text are unwrapped just like a JSON string.
    QCOMPARE(Helper::handleBinary(pngBytes.toBase64()), pngBytes);
}

void TestHelperColorsBinary::decodesNotes_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    const QString note = QStringLiteral("<p>Déjà vu</p>");
    // The note is encoded as UTF-8, so its accents show whether the decoded bytes are read back as
    // UTF-8.
    const QString once = QString::fromLatin1(note.toUtf8().toBase64());
    QTest::newRow("once") << once << note;
    QTest::newRow("twice") << QString::fromLatin1(once.toLatin1().toBase64()) << note;
    QTest::newRow("plain sentence") << "Le patient va mieux."
                                    << "Le patient va mieux.";
    // Letters and spaces alone, so the alphabet does not rule it out. Without the spaces it has 18
    // characters, not a multiple of four, and so it stays as written.
    QTest::newRow("plain words, no padding") << "Bonjour tout le monde"
                                             << "Bonjour tout le monde";
    QTest::newRow("empty") << ""
                           << "";
}

void TestHelperColorsBinary::decodesNotes()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(Helper::decodeBase64Note(input), expected);
    // A note that is absent gives empty text, so callers need no separate case for it.
    QCOMPARE(Helper::decodeBase64Note(std::nullopt), QString());
}

AUMIRA_TEST(TestHelperColorsBinary)
#include "tst_helper_colors_binary.moc"
