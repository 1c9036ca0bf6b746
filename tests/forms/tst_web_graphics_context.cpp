#include "test_registry.h"

#include "presentation/web/web_graphics_context.h"

#include <QTest>

// The form pages' plugin calls Qt GUI's own setter of the shared graphics context only under the
// Qt it was built with, and finds it when it runs: the setter is outside Qt's public interface.
class TestWebGraphicsContext : public QObject
{
    Q_OBJECT

private slots:
    void runsBuiltQt_data()
    {
        QTest::addColumn<QByteArray>("running");
        QTest::addColumn<bool>("expected");
        const int major = QT_VERSION_MAJOR;
        const int minor = QT_VERSION_MINOR;
        QTest::newRow("built version") << QByteArray(QT_VERSION_STR) << true;
        QTest::newRow("other patch")
            << QStringLiteral("%1.%2.99").arg(major).arg(minor).toLatin1() << true;
        QTest::newRow("next minor")
            << QStringLiteral("%1.%2.0").arg(major).arg(minor + 1).toLatin1() << false;
        QTest::newRow("previous major")
            << QStringLiteral("%1.%2.0").arg(major - 1).arg(minor).toLatin1() << false;
        QTest::newRow("unreadable") << QByteArray("qt") << false;
    }

    void runsBuiltQt()
    {
        QFETCH(QByteArray, running);
        QFETCH(bool, expected);
        QCOMPARE(WebGraphicsContext::runsBuiltQt(running.constData()), expected);
    }

    // The setter is looked up by its linker name; a wrong one would quietly cost the sharing.
    void findsTheSetterOfTheBuiltQt() { QVERIFY(WebGraphicsContext::qtHasShareContextSetter()); }
};

AUMIRA_TEST(TestWebGraphicsContext)
#include "tst_web_graphics_context.moc"
