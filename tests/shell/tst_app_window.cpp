#include "app/app_window.h"
#include "presentation/kit/laid_out_width.h"
#include "test_registry.h"

#include <QGuiApplication>
#include <QIcon>
#include <QResizeEvent>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace {
// Notes every size it is given.
class SizeRecorder : public QWidget
{
public:
    QList<QSize> sizes;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        sizes.append(event->size());
        QWidget::resizeEvent(event);
    }
};
} // namespace

class TestAppWindow : public QObject
{
    Q_OBJECT

private slots:
    void centresOnTheSizeAnAnimatedResizeEndsAt_data();
    void centresOnTheSizeAnAnimatedResizeEndsAt();
    void laysItsContentOutOnceAtTheSizeAnAnimatedResizeEndsAt_data();
    void laysItsContentOutOnceAtTheSizeAnAnimatedResizeEndsAt();
    void contentFollowsTheWindowAgainWhenAnAnimatedResizeIsCut();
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

void TestAppWindow::laysItsContentOutOnceAtTheSizeAnAnimatedResizeEndsAt_data()
{
    centresOnTheSizeAnAnimatedResizeEndsAt_data();
}

// The frames of the animation uncover or cover the content: the views are laid out (and rebuilt)
// once, at the size the window is heading for, not at every frame.
void TestAppWindow::laysItsContentOutOnceAtTheSizeAnAnimatedResizeEndsAt()
{
    QFETCH(bool, grow);
    const QSize small(500, 400);
    const QSize large(900, 700);
    const QSize from = grow ? small : large;
    const QSize to = grow ? large : small;
    AppWindow window;
    auto* content = new SizeRecorder;
    window.setContent(content);
    window.setSize(from);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(window.widget()));
    QTRY_COMPARE(content->size(), from);
    content->sizes.clear();

    window.setSize(to, true);
    QCOMPARE(content->size(), to);
    QCOMPARE(laidOutWidth(window.widget()), to.width());
    QTRY_COMPARE(window.size(), to);
    QTest::qWait(50);
    QCOMPARE(content->sizes, QList<QSize> { to });
    QCOMPARE(content->geometry(), window.widget()->rect());
    QCOMPARE(laidOutWidth(window.widget()), to.width());
}

void TestAppWindow::contentFollowsTheWindowAgainWhenAnAnimatedResizeIsCut()
{
    AppWindow window;
    auto* content = new QWidget;
    window.setContent(content);
    window.setSize(QSize(500, 400));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(window.widget()));
    window.setSize(QSize(900, 700), true);
    window.setSize(QSize(600, 450));
    QCOMPARE(window.size(), QSize(600, 450));
    QTRY_COMPARE(content->geometry(), window.widget()->rect());
    window.widget()->resize(700, 500);
    QTRY_COMPARE(content->size(), QSize(700, 500));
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
