/*
 * Guards the drawing of the application's glyphs against unintended change by comparing
 * fingerprints of their pixels with recorded ones. The data slot turns each row of the hash table
 * into one test case, pairing a glyph's number with its two expected hashes. The test slot then
 * draws that glyph at two sizes and ratios, and a helper reduces each picture to a short hash.
 * Table position is the only link between a glyph and its hashes, so the table must follow the
 * enum's order.
 */
#include "presentation/kit/app_icon.h"
#include "test_registry.h"

#include <QCryptographicHash>
#include <QImage>
#include <QTest>

// Every line glyph draws the very pixels it always drew: at the grid's own size and scaled to a
// sharper ratio, each glyph's pixels hash to the value they had when it was first drawn.
class TestAppIcon : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds this slot by its name, the test's name plus "_data", and runs it first to fill
    // the rows; rename both together.
    void glyphsDrawTheirKnownPixels_data();
    void glyphsDrawTheirKnownPixels();
};

namespace {
// The colour is part of what is hashed, so changing it here invalidates the recorded values as
// surely as changing a glyph's lines.
QByteArray pixelHash(AppIcon::Glyph glyph, int size, qreal ratio)
{
    // A pixmap's own format can vary with the platform; converting to ARGB32 fixes the layout at
    // four bytes a pixel, which the row length below counts on.
    const QImage image = AppIcon::pixmap(glyph, size, QColor(30, 90, 160), ratio)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArrayView(image.constScanLine(y), image.width() * 4));
    // SHA-1 gives 20 bytes, or 40 hex digits; the first 16 are kept, the length of the table's
    // entries.
    return hash.result().toHex().left(16);
}

// The hashes of each glyph at 24 pixels and at 20 pixels twice as sharp, in the glyphs' order.
const char* const knownHashes[][2] = {
    { "7c34f5c97552a69b", "1ad4197aa07cc03e" },
    { "5482cfaa97f64885", "a7e0cb875642f845" },
    { "6520bf77b4bece03", "47b26e5c08cf6478" },
    { "02158f169064cf30", "f365c3c7ebda54c6" },
    { "c06be266c347720a", "82e1a2356106c004" },
    { "2f1523208e595807", "6ae45e396a81e277" },
    { "02e17801c94f5a44", "83d1830b2949187f" },
    { "0b673405e3240217", "d56c4ce87d38365f" },
    { "58fef0a9f8e3d6d4", "c721a87381cc036c" },
    { "6a05c3e4904362a3", "04b7ed372296bb41" },
    { "07965f9d3b9e3994", "7fd7ae71a0e554d7" },
    { "436c2ea17c9ee006", "f284807c95b93e98" },
    { "ee90df2bb371c3db", "65b781d0beba74d1" },
    { "4480f35010ab970d", "ab3c2a2e9e20e14d" },
    { "7773ce0cacf0dcae", "db7920ed4a25ea9e" },
    { "aad88d2fcf6d8aa8", "b05c340752a9ffb3" },
    { "f0dc9a1ebb38acfa", "692a0f30aa6f43e8" },
    { "bd38341d004de699", "b33ee44ee212c064" },
    { "5ead649bd1af5eea", "a5fbcff65a4b58ae" },
    { "285b2f809246cc0f", "51917b571f02557a" },
    { "164ccd6b5025afc5", "25ebc26e45702bf6" },
    { "a6b13ea533819b0e", "8f26c3fb955dd242" },
    { "60474c2eaa716e56", "b44ff953e7205a32" },
    { "f60d411196a19b97", "59f87521be50b17d" },
    { "f919b42abbe4d93e", "a41a672a31bd7866" },
    { "77922194636fa0f8", "a9c4135b4bc5b74a" },
    { "c80a099847effdf4", "b6f76f865552798e" },
    { "e3d1e42a0b47fa07", "dca5e752d52558c4" },
    { "5cd22f3279840009", "9a006e24992250f1" },
    { "dd5a3e055a34b006", "36251ce206ae165d" },
    { "29bbc4026dc2eb43", "948da1d6c0dbbd66" },
    { "c8d5382f489910ef", "fa0dc8f4534f9cbc" },
    { "8c62437a5fde1d8a", "e83dc908ffd958cf" },
    { "bfc5e7e1f144d05e", "e8d51a4a0bdd7449" },
    { "294539911c5d0075", "5e99fe0c4c564ec8" },
    { "f1b018a436dc8e2c", "6989c4245d4a5411" },
    { "4f6147a2d5e7141d", "cdd173e0454a0781" },
    { "cf878962de10d6c4", "02e22d228a763000" },
    { "f6343960d841a003", "0196c5850daf398b" },
    { "f3ce9f96e7263467", "760c1c2935452a39" },
    { "21009ed3b519eb99", "b4dba33b1aeb4b77" },
    { "f5cd031849dc6d58", "f26804e49a4c5753" },
    { "325d7326d3ec62c0", "4754edec2dbe2d82" },
    { "2a35b1fdeabf3644", "6a5ac1a8c50ba9ef" },
    { "0189d159d4a48dcd", "e65bcba161206df6" },
    { "3bf402cf18ad2d86", "ff4aeb4628b89dfd" },
    { "b20f33ec94517c51", "096c5d9c8c3c2de7" },
};
} // namespace

void TestAppIcon::glyphsDrawTheirKnownPixels_data()
{
    QTest::addColumn<int>("glyph");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("sharp");
    // Counts from the last enumerator, so save must stay last and the values run from 0 without
    // gaps: 47 rows require save to be 46.
    constexpr int count = static_cast<int>(AppIcon::Glyph::save) + 1;
    static_assert(std::size(knownHashes) == count, "one row of hashes for each glyph");
    for (int i = 0; i < count; ++i)
        QTest::addRow("glyph %d", i)
            << i << QByteArray(knownHashes[i][0]) << QByteArray(knownHashes[i][1]);
}

void TestAppIcon::glyphsDrawTheirKnownPixels()
{
    QFETCH(int, glyph);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, sharp);
    // The glyph travels through the data table as a plain int, which needs no metatype
    // registration for the enum.
    const auto drawn = static_cast<AppIcon::Glyph>(glyph);
    // Letters are drawn by whatever font the machine has: only the lines are held to their pixels.
    if (drawn == AppIcon::Glyph::pdf)
        QSKIP("drawn with the machine's font");
    // A mismatch here returns at once, so the sharper drawing is compared only when this one
    // matches.
    QCOMPARE(pixelHash(drawn, 24, 1.0), plain);
    QCOMPARE(pixelHash(drawn, 20, 2.0), sharp);
}

AUMIRA_TEST(TestAppIcon)
#include "tst_app_icon.moc"
