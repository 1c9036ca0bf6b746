#include "presentation/kit/after_first_paint.h"
#include "test_registry.h"

#include <QTest>
#include <QWidget>

// The deferred start-up work runs once, after the window's first frame, or after the limit when
// the window is never painted.
class TestAfterFirstPaint : public QObject
{
    Q_OBJECT

private slots:
    void runsOnceAfterTheFirstPaint()
    {
        QWidget window;
        window.resize(200, 100);
        int runs = 0;
        bool paintedFirst = false;
        new AfterFirstPaint(&window, std::chrono::seconds(10), [&] {
            ++runs;
            paintedFirst = window.isVisible();
        });
        QTest::qWait(50);
        QCOMPARE(runs, 0); // not before the window is painted
        window.show();
        QTRY_COMPARE(runs, 1);
        QVERIFY(paintedFirst);
        window.repaint();
        QTest::qWait(50);
        QCOMPARE(runs, 1);
        QVERIFY(window.findChildren<AfterFirstPaint*>().isEmpty());
    }

    void runsAfterTheLimitWhenNeverPainted()
    {
        QWidget window;
        int runs = 0;
        new AfterFirstPaint(&window, std::chrono::milliseconds(30), [&] { ++runs; });
        QTRY_COMPARE(runs, 1);
        window.show();
        QTest::qWait(50);
        QCOMPARE(runs, 1);
    }
};

AUMIRA_TEST(TestAfterFirstPaint)
#include "tst_after_first_paint.moc"
