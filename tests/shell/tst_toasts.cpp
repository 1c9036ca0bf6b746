#include "test_registry.h"

#include "config/themes/visual_theme.h"
#include "data/platform/toast_host.h"
#include "presentation/widgets/message_area.h"
#include "presentation/widgets/snack_bar.h"
#include "presentation/widgets/toast_bar.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;

// Toasts in the window's message area: the kind's colour in either look, the text as given.
class TestToasts : public QObject
{
    Q_OBJECT

private slots:
    void colourOfEachKind_data()
    {
        QTest::addColumn<ToasterColor>("kind");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("green: success") << ToasterColor::green << QColor(0x43, 0xA0, 0x47);
        QTest::newRow("red: error") << ToasterColor::red << QColor(0xE5, 0x39, 0x35);
        QTest::newRow("orange: amber notice") << ToasterColor::orange << QColor(0xFF, 0xC1, 0x07);
    }
    void colourOfEachKind()
    {
        QFETCH(ToasterColor, kind);
        QFETCH(QColor, colour);
        QWidget window;
        window.resize(800, 600);
        MessageArea area(&window);
        window.show();
        for (const VisualTheme* theme : { &lightTheme(), &darkTheme() }) {
            area.setTheme(*theme);
            area.showToast(kind, QStringLiteral("Connexion réussie."), 5s);
            QCOMPARE(area.currentColor(), colour);
            QCOMPARE(area.currentMessage(), QStringLiteral("Connexion réussie."));
        }
    }

    // A toast sits centred above the window's bottom edge, at most 480 wide, whether the window
    // took its size before the toast came or changes it while the toast is shown.
    void toastFollowsTheWindowSize()
    {
        QWidget window;
        window.resize(800, 600);
        MessageArea area(&window);
        area.setTheme(lightTheme());
        window.show();
        window.resize(900, 700);
        area.showToast(ToasterColor::green, QStringLiteral("Connexion réussie."), 5s);
        auto* toast = area.findChild<ToastBar*>();
        QVERIFY(toast);
        QCOMPARE(toast->width(), 480);
        QCOMPARE(toast->x(), (900 - 480) / 2);
        QCOMPARE(toast->geometry().bottom() + 1, 700 - 24);

        window.resize(400, 500);
        QTRY_COMPARE(toast->width(), 400 - 32);
        QCOMPARE(toast->x(), 16);
        QCOMPARE(toast->geometry().bottom() + 1, 500 - 24);
    }

    // A toast raised while a modal dialog is open shows at the bottom of that dialog, above its
    // controls; once the dialog is closed, toasts show in the window again.
    void toastShowsAboveTheOpenDialog()
    {
        QWidget window;
        window.resize(1200, 900);
        MessageArea area(&window);
        area.setTheme(lightTheme());
        window.show();
        QDialog dialog(&window);
        dialog.resize(500, 400);
        auto* button = new QPushButton(QStringLiteral("Ajouter"), &dialog);
        button->setGeometry(0, 340, 500, 60);
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        area.showToast(ToasterColor::orange, QStringLiteral("Refusé"), 5s);
        auto* toast = dialog.findChild<ToastBar*>();
        QVERIFY(toast);
        QVERIFY(toast->isVisible());
        QCOMPARE(toast->text(), QStringLiteral("Refusé"));
        QVERIFY(dialog.rect().contains(toast->geometry()));
        QCOMPARE(dialog.children().last(), toast);
        // The dialog's controls still take the pointer through the toast.
        QVERIFY(toast->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(area.currentMessage(), QStringLiteral("Refusé"));
        QVERIFY(!area.findChild<ToastBar*>()->isVisible());

        dialog.reject();
        area.showToast(ToasterColor::green, QStringLiteral("Enregistré"), 5s);
        QVERIFY(area.findChild<ToastBar*>()->isVisible());
        QCOMPARE(area.currentMessage(), QStringLiteral("Enregistré"));
    }

    // A bar that waits for the user has no time limit: it goes when its button is used, when
    // it is dismissed, or when it is taken back, and a dismissal runs nothing.
    void barUntilDismissed()
    {
        QWidget window;
        window.resize(800, 600);
        MessageArea area(&window);
        window.show();
        int runs = 0;
        area.showActionToast(ToasterColor::red, QStringLiteral("Erreur"), ToastHost::untilDismissed,
            { QStringLiteral("ROUVRIR"), [&runs] { ++runs; } });
        SnackBar* bar = area.snackBar();
        QVERIFY(bar->isVisible());
        QTest::qWait(50);
        QVERIFY(bar->isVisible());
        QVERIFY(bar->closeButton()->isVisible());
        bar->closeButton()->click();
        QVERIFY(!bar->isVisible());
        QCOMPARE(runs, 0);

        area.showActionToast(ToasterColor::red, QStringLiteral("Erreur"), ToastHost::untilDismissed,
            { QStringLiteral("ROUVRIR"), [&runs] { ++runs; } });
        area.hideActionToast();
        QVERIFY(!bar->isVisible());
        area.showActionToast(ToasterColor::red, QStringLiteral("Erreur"), ToastHost::untilDismissed,
            { QStringLiteral("ROUVRIR"), [&runs] { ++runs; } });
        bar->actionButton()->click();
        QVERIFY(!bar->isVisible());
        QCOMPARE(runs, 1);
    }
};

AUMIRA_TEST(TestToasts)
#include "tst_toasts.moc"
