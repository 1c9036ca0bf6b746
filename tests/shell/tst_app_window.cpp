#include "app/app_window.h"
#include "test_registry.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QTest>
#include <QThread>

class TestAppWindow : public QObject
{
    Q_OBJECT

signals:
    void resized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void centresOnTheSizeAnAnimatedResizeEndsAt_data();
    void centresOnTheSizeAnAnimatedResizeEndsAt();
    void growKeepsToTheClockOfItsRequest();
    void carriesTheProgramsIcon();
};

void TestAppWindow::centresOnTheSizeAnAnimatedResizeEndsAt_data()
{
    QTest::addColumn<bool>("grow");
    QTest::newRow("sign-in grows the window") << true;
    QTest::newRow("sign-out shrinks it") << false;
}

void TestAppWindow::centresOnTheSizeAnAnimatedResizeEndsAt()
{
    QFETCH(bool, grow);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize small = area.size() / 3;
    const QSize large = area.size() * 3 / 4;

    AppWindow window;
    window.setSize(grow ? small : large);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(window.widget()));
    window.center();

    // As the root view does on sign-in and sign-out: an animated resize, then centring.
    window.setSize(grow ? large : small, true);
    window.center();
    QTRY_COMPARE(window.size(), grow ? large : small);
    const QPoint offset = window.widget()->frameGeometry().center() - area.center();
    QVERIFY2(offset.manhattanLength() <= 2,
        qPrintable(QStringLiteral("off by %1, %2").arg(offset.x()).arg(offset.y())));
}

// Work done right after the request (the main window being built) skips the grow's frames and
// never delays it: the first size shown is already most of the way, then few steps follow.
void TestAppWindow::growKeepsToTheClockOfItsRequest()
{
    AppWindow window;
    window.setSize(QSize(400, 600));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(window.widget()));
    QList<int> widths;
    window.widget()->installEventFilter(this);
    connect(this, &TestAppWindow::resized, this, [&] { widths.append(window.size().width()); });

    window.setSize(QSize(1400, 600), true);
    QThread::msleep(160);
    QTRY_COMPARE(window.size(), QSize(1400, 600));
    QVERIFY(!widths.isEmpty());
    // 160 of the 200 milliseconds had passed at the first step: 800 of the 1,000 pixels.
    QVERIFY2(widths.first() >= 1200, qPrintable(QString::number(widths.first())));
    QVERIFY(widths.size() <= 4);
}

bool TestAppWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        emit resized();
    return QObject::eventFilter(watched, event);
}

void TestAppWindow::carriesTheProgramsIcon()
{
    QGuiApplication::setWindowIcon(QIcon());
    AppWindow window;
    window.show();
    // Given after the first frame. The about box draws the application's icon: the window and
    // the application share the logo.
    QTRY_VERIFY(!QGuiApplication::windowIcon().isNull());
    QVERIFY(!window.widget()->windowIcon().isNull());
    QCOMPARE(window.widget()->windowIcon().pixmap(32, 32).toImage(),
        QIcon(QStringLiteral(":/assets/images/logo.png")).pixmap(32, 32).toImage());
}

AUMIRA_TEST(TestAppWindow)
#include "tst_app_window.moc"
