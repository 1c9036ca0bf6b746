/*
 * Checks ImageOptimizer::optimize on images made in memory. It returns a JPEG for an image of at
 * least minimumBytes, scaled down to a width of 1024 when wider, and nullopt for smaller contents
 * or ones that are no image. Noise serves as the picture because it barely compresses and so keeps
 * the PNG above the size limit.
 */
#include "test_registry.h"

#include "utils/image_optimizer.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QTest>

namespace {
// A PNG of the given size whose pixels are noise, so that it does not compress away; padded with
// zeros (which image readers ignore after the end of the image) to exactly `bytes` when given.
QByteArray noisyPng(int width, int height, qsizetype bytes = 0)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The fixed seed gives the same pixels in every run, so the size of the PNG does not vary by
    // chance.
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    if (bytes > 0) {
        Q_ASSERT(png.size() <= bytes);
        png.append(bytes - png.size(), '\0');
    }
    return png;
}

bool isJpeg(const QByteArray& bytes)
{
    return bytes.startsWith("\xFF\xD8\xFF");
}
} // namespace

// The shrinking of a picked image: which contents are re-encoded, to what size, and how.
class TestImageOptimizer : public QObject
{
    Q_OBJECT

private slots:
    void keepsSmallContentsAndNonImages()
    {
        const QByteArray justBelow = noisyPng(200, 200, ImageOptimizer::minimumBytes - 1);
        // Shows that the padding left the PNG readable, so the nullopt below comes from its size,
        // one byte under the limit.
        QVERIFY(!QImage::fromData(justBelow).isNull());
        QCOMPARE(ImageOptimizer::optimize(justBelow), std::nullopt);

        const QByteArray exactly = noisyPng(200, 200, ImageOptimizer::minimumBytes);
        const std::optional<QByteArray> shrunk = ImageOptimizer::optimize(exactly);
        QVERIFY(shrunk && isJpeg(*shrunk));

        QCOMPARE(ImageOptimizer::optimize(QByteArray(300 * 1024, 'x')), std::nullopt);
    }

    void scalesWideImagesOnly_data()
    {
        QTest::addColumn<QSize>("picked");
        QTest::addColumn<QSize>("stored");
        // 1024 / 2000 is 0.512, and 1000 times 0.512 gives the height 512, so the proportions are
        // kept.
        QTest::newRow("wide") << QSize(2000, 1000) << QSize(1024, 512);
        QTest::newRow("narrow") << QSize(800, 600) << QSize(800, 600);
        QTest::newRow("exactly the width") << QSize(1024, 300) << QSize(1024, 300);
    }

    void scalesWideImagesOnly()
    {
        QFETCH(QSize, picked);
        QFETCH(QSize, stored);
        const QByteArray png = noisyPng(picked.width(), picked.height());
        QVERIFY(png.size() >= ImageOptimizer::minimumBytes);
        const std::optional<QByteArray> jpeg = ImageOptimizer::optimize(png);
        QVERIFY(jpeg && isJpeg(*jpeg));
        QCOMPARE(QImage::fromData(*jpeg).size(), stored);
    }

    void drawsTransparencyOnWhite()
    {
        QImage image(600, 600, QImage::Format_ARGB32);
        QRandomGenerator random(3);
        // The left half is fully transparent with black underneath, so merely dropping the alpha
        // would show as black; the noise on the right keeps the PNG above the limit.
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 600; ++x)
                image.setPixel(x, y, x < 300 ? 0x00000000u : (random.generate() | 0xFF000000u));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "PNG"));
        QVERIFY(png.size() >= ImageOptimizer::minimumBytes);

        const QImage stored = QImage::fromData(ImageOptimizer::optimize(png).value());
        // This point lies 200 pixels away from the noise, so JPEG artefacts do not reach it;
        // asking for more than 245 rather than for 255 leaves room for lossy coding.
        const QColor clear = stored.pixelColor(100, 300);
        QVERIFY2(clear.red() > 245 && clear.green() > 245 && clear.blue() > 245,
            qPrintable(clear.name()));
    }
};

AUMIRA_TEST(TestImageOptimizer)
#include "tst_image_optimizer.moc"
