#include "app/app_window.h"
#include "test_registry.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QTest>

class TestAppWindow : public QObject
{
    Q_OBJECT

private slots:
    void centresOnTheSizeAnAnimatedResizeEndsAt_data();
    void centresOnTheSizeAnAnimatedResizeEndsAt();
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
