#include "test_registry.h"

#include "data/models/readable_ink.h"
#include "utils/picture_reader.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

namespace {
QByteArray encoded(int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0x21, 0x96, 0xF3));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A picture whose header names its size and whose pixels never come: only the header is read.
QByteArray headerOnly(int width, int height)
{
    return QStringLiteral("P6\n%1 %2\n255\n").arg(width).arg(height).toLatin1();
}
} // namespace

// Pictures that others stored are read at the size they are shown or printed, and one beyond the
// cap on source pixels is not decoded: a mark stands in its place.
class TestPictureReader : public QObject
{
    Q_OBJECT

private slots:
    void readsAtTheShownSize_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("read");
        QTest::newRow("jpeg, decoded scaled")
            << encoded(4000, 3000, "JPEG") << QSize(400, 400) << QSize(400, 300);
        QTest::newRow("png, printed 50 points high")
            << encoded(2000, 1000, "PNG") << QSize(1500, 208) << QSize(416, 208);
        QTest::newRow("tall png in a column")
            << encoded(600, 2400, "PNG") << QSize(300, 800) << QSize(200, 800);
        QTest::newRow("smaller than the box: never enlarged")
            << encoded(100, 50, "PNG") << QSize(800, 800) << QSize(100, 50);
        QTest::newRow("no box: its own size")
            << encoded(120, 80, "PNG") << QSize() << QSize(120, 80);
    }

    void readsAtTheShownSize()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, box);
        QFETCH(QSize, read);
        const PictureReader::Picture picture = PictureReader::read(bytes, box);
        QVERIFY(!picture.tooLarge);
        QCOMPARE(picture.image.size(), read);
        QCOMPARE(picture.image.pixelColor(read.width() / 2, read.height() / 2).blue(), 0xF3);
    }

    void pictureBeyondTheCapIsAMark_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<bool>("tooLarge");
        QTest::newRow("at the cap") << QSize(10000, 5000) << false;
        QTest::newRow("one row more") << QSize(10000, 5001) << true;
        QTest::newRow("huge") << QSize(30000, 30000) << true;
    }

    void pictureBeyondTheCapIsAMark()
    {
        QFETCH(QSize, source);
        QFETCH(bool, tooLarge);
        const PictureReader::Picture picture
            = PictureReader::read(headerOnly(source.width(), source.height()), QSize(200, 100));
        QCOMPARE(picture.tooLarge, tooLarge);
        if (!tooLarge) {
            // Read, not refused: its pixels are missing, so nothing comes of it.
            QVERIFY(picture.image.isNull());
            return;
        }
        QVERIFY(!picture.image.isNull());
        QVERIFY(picture.image.width() <= 200 && picture.image.height() <= 100);
        QCOMPARE(picture.image.pixelColor(2, 2), QColor(0xEE, 0xEE, 0xEE));
        // Its words read on its ground, whichever look the text around it has.
        double strongest = 1;
        for (int y = 0; y < picture.image.height(); ++y) {
            for (int x = 0; x < picture.image.width(); ++x)
                strongest = std::max(strongest,
                    ReadableInk::contrastRatio(
                        picture.image.pixelColor(x, y), QColor(0xEE, 0xEE, 0xEE)));
        }
        QVERIFY2(strongest >= 4.5, qPrintable(QString::number(strongest)));
    }

    void bytesThatAreNoPictureGiveNothing()
    {
        const PictureReader::Picture picture
            = PictureReader::read(QByteArrayLiteral("pas une image"), QSize(100, 100));
        QVERIFY(picture.image.isNull());
        QVERIFY(!picture.tooLarge);
    }
};

AUMIRA_TEST(TestPictureReader)

#include "tst_picture_reader.moc"
