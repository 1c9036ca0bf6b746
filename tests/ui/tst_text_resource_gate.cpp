#include "presentation/kit/safe_text_document.h"
#include "presentation/kit/text_resource_gate.h"
#include "test_registry.h"
#include "utils/picture_reader.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

namespace {
QString greenPictureAddress()
{
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

QString pictureAddress(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

enum class Answer { none, green, nothing };
} // namespace

// What a text document may load: the program's own resources (it loads them itself) and the
// pictures written into the text; any other address gets a picture that shows nothing, so that
// nothing falls back on reading it.
class TestTextResourceGate : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<Answer>("answer");
        QTest::newRow("resource") << QStringLiteral(":/images/logo.png") << Answer::none;
        QTest::newRow("qrc address") << QStringLiteral("qrc:/images/logo.png") << Answer::none;
        QTest::newRow("inline picture") << greenPictureAddress() << Answer::green;
        QTest::newRow("broken inline picture")
            << QStringLiteral("data:image/png;base64,AAAA") << Answer::nothing;
        QTest::newRow("inline text")
            << QStringLiteral("data:text/plain,bonjour") << Answer::nothing;
        QTest::newRow("absolute path") << QStringLiteral("/dev/zero") << Answer::nothing;
        QTest::newRow("file address") << QStringLiteral("file:///etc/hostname") << Answer::nothing;
        QTest::newRow("relative path") << QStringLiteral("rouge.png") << Answer::nothing;
        QTest::newRow("web address")
            << QStringLiteral("http://exemple.fr/a.png") << Answer::nothing;
        QTest::newRow("share") << QStringLiteral("//serveur/partage/a.png") << Answer::nothing;
        QTest::newRow("smb share")
            << QStringLiteral("smb://serveur/partage/a.png") << Answer::nothing;
    }

    void answers()
    {
        QFETCH(QString, address);
        QFETCH(Answer, answer);
        const QVariant given = TextResourceGate::answer(QUrl(address));
        if (answer == Answer::none) {
            QVERIFY(!given.isValid());
            return;
        }
        QCOMPARE(given.typeId(), QMetaType::QImage);
        const QImage picture = given.value<QImage>();
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.pixelColor(0, 0),
            answer == Answer::green ? QColor(Qt::green) : QColor(Qt::transparent));
    }

    // A note's pictures are read no wider than its text, and none larger than the program shows
    // one: a blank of that size stands in until the picture is read, on a later turn of the
    // event loop. A picture beyond the cap on source pixels shows the mark that says so.
    void notePicturesAreReadAtTheirShownSize()
    {
        const QString wide = pictureAddress(3000, 1500);
        const QString tall = pictureAddress(400, 4000);
        const QString huge = QStringLiteral("data:image/x-portable-pixmap;base64,")
            + QString::fromLatin1(QByteArrayLiteral("P6\n20000 20000\n255\n").toBase64());
        SafeTextDocument note;
        note.setTextWidth(300);
        note.setHtml(QStringLiteral("<p><img src='%1'><img src='%2'><img src='%3'></p>")
                         .arg(wide, tall, huge));
        const auto shown = [&note](const QString& address) {
            return note.resource(QTextDocument::ImageResource, QUrl(address)).value<QImage>();
        };
        QSignalSpy read(&note, &SafeTextDocument::pictureRead);
        QCOMPARE(shown(wide).size(), QSize(300, 150));
        QCOMPARE(shown(tall).size(), QSize(80, 800));
        QCOMPARE(shown(wide).pixelColor(150, 75), QColor(Qt::transparent));
        QTRY_COMPARE(read.count(), 2);
        QCOMPARE(shown(wide).size(), QSize(300, 150));
        QCOMPARE(shown(wide).pixelColor(150, 75), QColor(Qt::green));
        QCOMPARE(shown(tall).size(), QSize(80, 800));
        const QImage mark = note.resource(QTextDocument::ImageResource, QUrl(huge)).value<QImage>();
        QVERIFY(!mark.isNull());
        QCOMPARE(mark.pixelColor(2, 2), QColor(0xEE, 0xEE, 0xEE));
        // Without a width, at most the largest shown size.
        QCOMPARE(TextResourceGate::answer(QUrl(wide)).value<QImage>().size(),
            QSize(SafeTextDocument::largestShownPicture.width(),
                SafeTextDocument::largestShownPicture.width() / 2));
    }
};

AUMIRA_TEST(TestTextResourceGate)

#include "tst_text_resource_gate.moc"
