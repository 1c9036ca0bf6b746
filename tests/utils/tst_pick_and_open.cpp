#include "await_task.h"
#include "log_capture.h"
#include "test_environment.h"
#include "test_registry.h"

#include "data/services/app_exception.h"
#include "utils/helper.h"
#include "utils/image_optimizer.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QTest>

// Qt Test's addColumn and QFETCH carry values as meta types, so the optional needs this
// declaration to serve as a column.
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {
// A PNG of noise, which does not compress below the shrinking threshold.
QByteArray noisyPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The fixed seed gives the same noise, and so the same PNG size, on every run.
    QRandomGenerator random(11);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
} // namespace

// Picking an image through the system's picker, and opening a file with the system's handler.
class TestPickAndOpen : public QObject
{
    Q_OBJECT

private slots:
    // The longer side goes from 2000 to 1024 and the other follows the ratio: 1000 * 1024 / 2000 =
    // 512. The result must decode as JPEG although a PNG went in.
    void pickedImageIsShrunkAndLogged()
    {
        TestEnvironment environment;
        LogCapture log;
        const QByteArray png = noisyPicture(2000, 1000);
        environment.filePicker().queuePick(PickedFile { QStringLiteral("photo.png"), png });

        const std::optional<QByteArray> stored = awaitTask(Helper::pickImage());
        QCOMPARE(environment.filePicker().requests(), QList { FilePicker::Kind::image });
        QVERIFY(stored);
        QCOMPARE(QImage::fromData(*stored, "JPEG").size(), QSize(1024, 512));
        // Rebuilt from the real sizes, in units of 1024 bytes with one decimal: 1536 bytes would
        // read "1.5 KB".
        const QString line = QStringLiteral("📸 Optimisation Image : ")
            + QString::number(static_cast<double>(png.size()) / 1024.0, 'f', 1)
            + QStringLiteral(" KB -> ")
            + QString::number(static_cast<double>(stored->size()) / 1024.0, 'f', 1)
            + QStringLiteral(" KB");
        QCOMPARE(log.count(line), 1);
    }

    void pickedFilesKeptAsTheyAre_data()
    {
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<std::optional<QByteArray>>("answer");
        const QByteArray small = noisyPicture(20, 20);
        // 300 * 1024 = 307200 bytes that no image decoder accepts, so they must come back
        // unchanged.
        const QByteArray notAnImage(300 * 1024, 'x');
        QTest::newRow("nothing picked") << false << QByteArray() << std::optional<QByteArray>();
        QTest::newRow("no content") << true << QByteArray() << std::optional<QByteArray>();
        QTest::newRow("small image") << true << small << std::optional(small);
        QTest::newRow("large, not an image") << true << notAnImage << std::optional(notAnImage);
    }

    void pickedFilesKeptAsTheyAre()
    {
        QFETCH(bool, picked);
        QFETCH(QByteArray, content);
        QFETCH(std::optional<QByteArray>, answer);
        TestEnvironment environment;
        // With nothing queued, the picker has no file to give, which is the "nothing picked" row.
        if (picked)
            environment.filePicker().queuePick(PickedFile { QStringLiteral("f"), content });
        QCOMPARE(awaitTask(Helper::pickImage()), answer);
    }

    // The path holds a space and must reach the opener unaltered, once per call.
    void openFileFailsWhenTheSystemDoesNotOpenIt()
    {
        TestEnvironment environment;
        const QString path = QStringLiteral("/tmp/Fiche contact.pdf");
        awaitTask(Helper::openFile(path));
        QCOMPARE(environment.fileOpener().opened, QStringList { path });

        // From here the opener refuses, and the refusal must come out of awaitTask as an
        // AppException that names the path.
        environment.fileOpener().accepts = false;
        try {
            awaitTask(Helper::openFile(path));
            QFAIL("no failure");
        } catch (const AppException& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                QStringLiteral("Exception: Impossible d'ouvrir le fichier : ") + path);
        }
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
AUMIRA_TEST(TestPickAndOpen)
#include "tst_pick_and_open.moc"
