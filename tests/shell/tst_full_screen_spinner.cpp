#include "data/providers/busy_guard.h"
#include "data/providers/spinner_notifier.h"
#include "presentation/widgets/full_screen_spinner.h"
#include "test_registry.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// A window whose view holds one button, the overlay over it offering "Annuler" after `wait`.
struct CoveredWindow
{
    explicit CoveredWindow(std::chrono::milliseconds wait = 100ms)
        : underneath(new QPushButton(QStringLiteral("Se Déconnecter")))
        , wrapper(underneath, &spinner)
    {
        QObject::connect(underneath, &QPushButton::clicked, [this] { ++clicks; });
        wrapper.setCancelDelay(wait);
        wrapper.resize(400, 300);
        wrapper.show();
        wrapper.activateWindow();
        underneath->setFocus();
    }

    QPushButton* cancelButton() const
    {
        for (auto* button : wrapper.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Annuler"))
                return button;
        return nullptr;
    }

    // Clicks where the view's button lies; the window hands the click to what is on top there.
    void clickUnderneath()
    {
        QTest::mouseClick(wrapper.windowHandle(), Qt::LeftButton, {},
            underneath->mapTo(&wrapper, underneath->rect().center()));
    }

    SpinnerNotifier spinner;
    QPushButton* underneath;
    FullScreenSpinner wrapper;
    int clicks = 0;
};

} // namespace

class TestFullScreenSpinner : public QObject
{
    Q_OBJECT

private slots:
    void showsTheViewAloneUntilBusy();
    void overlayFollowsTheState();
    void overlaySwallowsClicks();
    void cancelIsOfferedOnlyAfterTheWait();
    void cancelGivesTheWindowBack_data();
    void cancelGivesTheWindowBack();
    void overlappingGuardsKeepTheOverlayUntilTheLast();
    void modalEditorKeepsTheLayerDown();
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

void TestFullScreenSpinner::cancelIsOfferedOnlyAfterTheWait()
{
    CoveredWindow window(300ms);
    QVERIFY(QTest::qWaitForWindowActive(&window.wrapper));
    QElapsedTimer waited;
    waited.start();
    BusyGuard busy(&window.spinner, QStringLiteral("Connexion en cours..."));
    QVERIFY(window.wrapper.isOverlayShown());
    QVERIFY(!window.wrapper.isCancelOffered());
    QTest::qWait(50);
    // A new message is the same wait: the offer is not put off.
    busy.setMessage(QStringLiteral("Chargement des données..."));

    QTRY_VERIFY(window.wrapper.isCancelOffered());
    QVERIFY(waited.elapsed() >= 280);
    QPushButton* cancel = window.cancelButton();
    QVERIFY(cancel && cancel->isVisible());
    QCOMPARE(QApplication::focusWidget(), cancel);
    // The layer looks as before, with its message.
    QCOMPARE(window.wrapper.overlayMessage(), QStringLiteral("Chargement des données..."));
    QCOMPARE(QColor(window.wrapper.grab().toImage().pixel(5, 5)), QColor(Qt::black));

    // The work ends by itself: the offer goes with the layer, and the keyboard goes back.
    busy.lower();
    QVERIFY(!window.wrapper.isOverlayShown());
    QVERIFY(!window.wrapper.isCancelOffered());
    QCOMPARE(QApplication::focusWidget(), window.underneath);
}

void TestFullScreenSpinner::cancelGivesTheWindowBack_data()
{
    QTest::addColumn<int>("key"); // 0: a click on the button
    QTest::newRow("click") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestFullScreenSpinner::cancelGivesTheWindowBack()
{
    QFETCH(int, key);
    CoveredWindow window;
    QVERIFY(QTest::qWaitForWindowActive(&window.wrapper));
    auto busy = std::make_unique<BusyGuard>(&window.spinner, QStringLiteral("Mise à jour..."));
    QTRY_VERIFY(window.wrapper.isCancelOffered());
    window.clickUnderneath();
    QCOMPARE(window.clicks, 0);

    QPushButton* cancel = window.cancelButton();
    QVERIFY(cancel);
    if (key == 0)
        QTest::mouseClick(window.wrapper.windowHandle(), Qt::LeftButton, {},
            cancel->mapTo(&window.wrapper, cancel->rect().center()));
    else
        QTest::keyClick(window.wrapper.windowHandle(), static_cast<Qt::Key>(key));
    QVERIFY(!window.wrapper.isOverlayShown());
    QVERIFY(!window.spinner.state().visible);
    QCOMPARE(QApplication::focusWidget(), window.underneath);
    QCOMPARE(window.clicks, 0);
    window.clickUnderneath();
    QCOMPARE(window.clicks, 1);

    // The work runs on: its new message does not bring the layer back, nor does its end.
    busy->setMessage(QStringLiteral("Presque fini..."));
    QVERIFY(!window.wrapper.isOverlayShown());
    busy.reset();
    QVERIFY(!window.wrapper.isOverlayShown());
    QCOMPARE(QApplication::focusWidget(), window.underneath);
    window.clickUnderneath();
    QCOMPARE(window.clicks, 2);

    // A new wait covers the window again, and offers the way out after the wait again.
    BusyGuard again(&window.spinner, QStringLiteral("Sauvegarde en cours..."));
    QVERIFY(window.wrapper.isOverlayShown());
    QCOMPARE(window.wrapper.overlayMessage(), QStringLiteral("Sauvegarde en cours..."));
    QVERIFY(!window.wrapper.isCancelOffered());
    window.clickUnderneath();
    QCOMPARE(window.clicks, 2);
    QTRY_VERIFY(window.wrapper.isCancelOffered());
}

void TestFullScreenSpinner::overlappingGuardsKeepTheOverlayUntilTheLast()
{
    CoveredWindow window;
    QVERIFY(QTest::qWaitForWindowActive(&window.wrapper));
    auto first = std::make_unique<BusyGuard>(&window.spinner, QStringLiteral("Mise à jour..."));
    {
        BusyGuard second(&window.spinner, QStringLiteral("Génération du PDF..."));
        QCOMPARE(window.wrapper.overlayMessage(), QStringLiteral("Génération du PDF..."));
    }
    // The first work is still under way: the window stays covered, with its message.
    QVERIFY(window.wrapper.isOverlayShown());
    QCOMPARE(window.wrapper.overlayMessage(), QStringLiteral("Mise à jour..."));
    window.clickUnderneath();
    QCOMPARE(window.clicks, 0);

    // Cancelled, then new work starts while the first runs on: the end of the first leaves
    // the new one's layer up.
    QTRY_VERIFY(window.wrapper.isCancelOffered());
    QTest::keyClick(window.wrapper.windowHandle(), Qt::Key_Escape);
    QVERIFY(!window.wrapper.isOverlayShown());
    auto third
        = std::make_unique<BusyGuard>(&window.spinner, QStringLiteral("Sauvegarde en cours..."));
    QVERIFY(window.wrapper.isOverlayShown());
    first.reset();
    QVERIFY(window.wrapper.isOverlayShown());
    QCOMPARE(window.wrapper.overlayMessage(), QStringLiteral("Sauvegarde en cours..."));
    window.clickUnderneath();
    QCOMPARE(window.clicks, 0);
    third.reset();
    QVERIFY(!window.wrapper.isOverlayShown());
    window.clickUnderneath();
    QCOMPARE(window.clicks, 1);
}

// A wait that starts while a modal editor is open above the window is shown by that editor: no
// layer over the window, whose "Annuler" the editor would keep the user from; once the editor
// has gone, a new wait covers the window again.
void TestFullScreenSpinner::modalEditorKeepsTheLayerDown()
{
    CoveredWindow window;
    auto* editor = new QDialog(&window.wrapper);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setWindowModality(Qt::ApplicationModal);
    editor->show();
    QTRY_COMPARE(QApplication::activeModalWidget(), editor);
    window.spinner.showSpinner(QStringLiteral("Mise à jour..."), true);
    QVERIFY(!window.wrapper.isOverlayShown());
    window.spinner.showSpinner(QString(), false);
    editor->close();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    window.spinner.showSpinner(QStringLiteral("Mise à jour..."), true);
    QVERIFY(window.wrapper.isOverlayShown());
}

AUMIRA_TEST(TestFullScreenSpinner)
#include "tst_full_screen_spinner.moc"
