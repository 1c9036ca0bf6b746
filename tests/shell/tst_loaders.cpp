/*
 * Checks what the loading views and the overlay routine put on screen and into shared state. The
 * overlay tests read the container's spinner notifier after a call, while the loader tests build a
 * widget, show it and look up its parts by type with findChildren. Exact colours, fonts and pixel
 * gaps are compared, so a change of layout or style in the loaders needs a matching change here.
 */
#include "test_registry.h"

#include "data/providers/app_container.h"
#include "data/providers/spinner_notifier.h"
#include "presentation/kit/busy_indicator.h"
#include "presentation/kit/linear_progress_bar.h"
#include "presentation/widgets/shared/loaders.h"
#include "utils/helper.h"

#include <QLabel>
#include <QTest>

#include <memory>

namespace {

// Returns null for no label as well as for several, so the QVERIFY that follows in the tests fails
// on an extra label too, instead of checking whichever comes first.
QLabel* onlyLabel(QWidget* view)
{
    const QList<QLabel*> labels = view->findChildren<QLabel*>();
    return labels.size() == 1 ? labels.front() : nullptr;
}

} // namespace

// The loading views and the busy overlay routines, shown offscreen.
class TestLoaders : public QObject
{
    Q_OBJECT

private slots:
    void showSpinnerSwitchesTheOverlay()
    {
        AppContainer container;
        SpinnerNotifier* spinner = container.spinnerNotifierProvider();
        Helper::showSpinner(
            &container, true, QStringLiteral("Sauvegarde des préférences en cours..."));
        QVERIFY(spinner->state().visible);
        QCOMPARE(spinner->state().color, QColor(Qt::black));
        QCOMPARE(
            spinner->state().message, QStringLiteral("Sauvegarde des préférences en cours..."));
        // Hiding must also clear the message, so that an old text cannot come back with the next
        // overlay. The call passes no text of its own.
        Helper::showSpinner(&container, false);
        QVERIFY(!spinner->state().visible);
        QCOMPARE(spinner->state().message, QString());
    }

    void inlineProgress_data()
    {
        QTest::addColumn<bool>("withContainer");
        QTest::newRow("switching the overlay") << true;
        QTest::newRow("placeholder only") << false;
    }
    // Runs once with a container and once with null. The widget must look the same in both cases;
    // what differs is whether the notifier changes.
    void inlineProgress()
    {
        QFETCH(bool, withContainer);
        AppContainer container;
        SpinnerNotifier* spinner = container.spinnerNotifierProvider();
        const QString text = QStringLiteral("Chargement du calendrier...");
        const std::unique_ptr<QWidget> view(
            Loaders::showSpinnerForWidget(withContainer ? &container : nullptr, true, text));
        view->show();
        // In the null row the notifier is the one of a container that was never passed in, so it
        // must still be hidden and without a message.
        QCOMPARE(spinner->state().visible, withContainer);
        QCOMPARE(spinner->state().message, withContainer ? text : QString());
        QLabel* label = onlyLabel(view.get());
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(label->font().pixelSize(), 16);
        QCOMPARE(label->font().weight(), QFont::DemiBold);
        QCOMPARE(view->findChildren<BusyIndicator*>().size(), 1);
    }

    void circularLoader()
    {
        const std::unique_ptr<QWidget> panel(
            Loaders::buildCircularLoader(QStringLiteral("Chargement de l'agenda...")));
        // The size is fixed before the panel is shown, because the geometry checks below need a
        // finished layout of known width.
        panel->resize(600, 400);
        panel->show();
        QVERIFY(panel->autoFillBackground());
        QCOMPARE(panel->palette().color(QPalette::Window), QColor(Qt::black));
        QLabel* label = onlyLabel(panel.get());
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Chargement de l'agenda..."));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(label->font().families().value(0), QStringLiteral("Segoe UI"));
        QCOMPARE(label->font().pixelSize(), 16);
        QCOMPARE(label->font().weight(), QFont::Medium);
        const QList<BusyIndicator*> indicators = panel->findChildren<BusyIndicator*>();
        QCOMPARE(indicators.size(), 1);
        // QRect::bottom() is the last row inside the rectangle, top + height - 1, so a gap to the
        // next widget needs the further - 1 used below.
        QCOMPARE(indicators.front()->size(), QSize(50, 50));
        // Centred, 24 pixels between the indicator and the message.
        QCOMPARE(label->y() - indicators.front()->geometry().bottom() - 1, 24);
        // One pixel of tolerance covers integer rounding: an indicator 50 wide in a panel of 600
        // spans 275 to 324, whose centre is 299, not 300.
        QVERIFY(qAbs(indicators.front()->geometry().center().x() - panel->width() / 2) <= 1);
    }

    void barLoader()
    {
        const std::unique_ptr<QWidget> panel(Loaders::buildBarLoader());
        panel->resize(600, 400);
        panel->show();
        QCOMPARE(panel->palette().color(QPalette::Window), QColor(Qt::white));
        QLabel* label = onlyLabel(panel.get());
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Chargement du formulaire..."));
        const QColor ink = label->palette().color(QPalette::WindowText);
        // rgb() leaves the alpha out, so the opacity is checked by itself, with a tolerance for
        // rounding to a stored colour value.
        QCOMPARE(ink.rgb(), QColor(Qt::black).rgb());
        QVERIFY(qAbs(ink.alphaF() - 0.54) < 0.01);
        QCOMPARE(label->font().families().value(0), QStringLiteral("Segoe UI"));
        QCOMPARE(label->font().pixelSize(), 15);
        QCOMPARE(label->font().weight(), QFont::Normal);
        const QList<LinearProgressBar*> bars = panel->findChildren<LinearProgressBar*>();
        QCOMPARE(bars.size(), 1);
        LinearProgressBar* bar = bars.front();
        QCOMPARE(bar->height(), 6);
        QCOMPARE(bar->barColor(), QColor(0x44, 0x8A, 0xFF));
        QCOMPARE(bar->trackColor(), QColor(0xE0, 0xE0, 0xE0));
        QCOMPARE(bar->y() - label->geometry().bottom() - 1, 20);
        // 40 pixels of inner margin on either side.
        QCOMPARE(bar->x(), 40);
        // Together with x = 40 this fixes the bar's width: in a panel of 600 its right edge is
        // 559, and 600 - 559 - 1 gives 40.
        QCOMPARE(panel->width() - bar->geometry().right() - 1, 40);
    }
};

AUMIRA_TEST(TestLoaders)
#include "tst_loaders.moc"
