#include "data/providers/spinner_notifier.h"
#include "presentation/widgets/full_screen_spinner.h"
#include "test_registry.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

class TestFullScreenSpinner : public QObject
{
    Q_OBJECT

private slots:
    void showsTheViewAloneUntilBusy();
    void overlayFollowsTheState();
    void overlaySwallowsClicks();
};

void TestFullScreenSpinner::showsTheViewAloneUntilBusy()
{
    SpinnerNotifier spinner;
    QCOMPARE(spinner.state().visible, false);
    QCOMPARE(spinner.state().message, QString());
    FullScreenSpinner wrapper(new QLabel(QStringLiteral("vue")), &spinner);
    wrapper.resize(400, 300);
    wrapper.show();
    QVERIFY(!wrapper.isOverlayShown());
    QVERIFY(wrapper.view()->isVisible());
}

void TestFullScreenSpinner::overlayFollowsTheState()
{
    SpinnerNotifier spinner;
    spinner.setState(SpinnerState { false, QColor(Qt::red), QString() });
    FullScreenSpinner wrapper(new QLabel(QStringLiteral("vue")), &spinner);
    wrapper.resize(400, 300);
    wrapper.show();

    spinner.showSpinner(QStringLiteral("Sauvegarde des préférences en cours..."), true);
    QCOMPARE(spinner.state().color, QColor(Qt::black));
    QVERIFY(wrapper.isOverlayShown());
    QCOMPARE(wrapper.overlayMessage(), QStringLiteral("Sauvegarde des préférences en cours..."));
    const QImage shot = wrapper.grab().toImage();
    QCOMPARE(QColor(shot.pixel(5, 5)), QColor(Qt::black)); // opaque: the view does not show through

    spinner.showSpinner(QString(), true);
    QVERIFY(wrapper.isOverlayShown());
    QCOMPARE(wrapper.overlayMessage(), QString());

    spinner.showSpinner(QString(), false);
    QVERIFY(!wrapper.isOverlayShown());
}

void TestFullScreenSpinner::overlaySwallowsClicks()
{
    SpinnerNotifier spinner;
    int clicks = 0;
    auto* button = new QPushButton(QStringLiteral("Se Connecter"));
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    FullScreenSpinner wrapper(button, &spinner);
    wrapper.resize(300, 200);
    wrapper.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wrapper));
    const QPoint onButton = button->geometry().center();

    // Clicks go to the window, which hands them to whatever lies on top at that point.
    spinner.showSpinner(QString(), true);
    QTest::mouseClick(wrapper.windowHandle(), Qt::LeftButton, {}, onButton);
    QCOMPARE(clicks, 0);
    QVERIFY(wrapper.overlayMessage().isEmpty());

    spinner.showSpinner(QString(), false);
    QTest::mouseClick(wrapper.windowHandle(), Qt::LeftButton, {}, onButton);
    QCOMPARE(clicks, 1);
}

AUMIRA_TEST(TestFullScreenSpinner)
#include "tst_full_screen_spinner.moc"
