#include "data/providers/spinner_notifier.h"
#include "presentation/widgets/full_screen_spinner.h"
#include "test_registry.h"

#include <QLabel>
#include <QTest>

class TestFullScreenSpinner : public QObject
{
    Q_OBJECT

private slots:
    void showsTheViewAloneUntilBusy();
    void overlayFollowsTheState();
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

AUMIRA_TEST(TestFullScreenSpinner)
#include "tst_full_screen_spinner.moc"
