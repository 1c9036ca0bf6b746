#include "presentation/kit/text_resource_gate.h"
#include "test_registry.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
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
};

AUMIRA_TEST(TestTextResourceGate)

#include "tst_text_resource_gate.moc"
