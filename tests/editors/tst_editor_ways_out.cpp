#include "editor_driver.h"
#include "editor_world.h"
#include "fake_window_manager.h"
#include "generous_waits.h"
#include "scripted_dialog_presenter.h"
#include "test_registry.h"

#include "data/providers/app_container.h"
#include "data/providers/session_lock.h"
#include "data/providers/session_notifier.h"
#include "data/providers/unsaved_work_list.h"
#include "presentation/pages/home_page.h"
#include "presentation/pages/session_lock_page.h"
#include "presentation/widgets/home_app_bar.h"
#include "presentation/widgets/home_drawer.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The ways a session ends, or locks, with an editor's work typed.
enum class WayOut {
    // The drawer's "Déconnexion": kept once, then given up.
    drawerSignOut,
    // "⏻", kept, then the window's close, given up.
    quitThenClose,
    // The lock: the same person signs in again, then, locked again, another person keeps the
    // work once and then gives it up.
    lockSamePersonThenAnother,
    // The lock panel's "Déconnexion": kept once, then given up.
    lockSignOut,
};

const char* wayName(WayOut way)
{
    switch (way) {
    case WayOut::drawerSignOut:
        return "the drawer's Déconnexion";
    case WayOut::quitThenClose:
        return "⏻, then closing the window";
    case WayOut::lockSamePersonThenAnother:
        return "the lock, the same person, then another";
    case WayOut::lockSignOut:
        return "the lock's Déconnexion";
    }
    return "";
}

std::unique_ptr<EditorDriver> editorDriverAt(int index)
{
    return EditorDrivers::all().at(index)();
}

const QString typedText = QStringLiteral("Travail en cours");

// The session's token refused by the server, as when it restarted: the window locks.
bool lockTheWindow(EditorWorld& world)
{
    world.forgetSessions();
    world.container().sessionProvider()->refuseSession();
    return world.awaitLock();
}

// The last question asked names every unsaved work of `names`.
bool askedAbout(EditorWorld& world, const QStringList& names)
{
    const auto& asked = world.env().dialogs().confirmations();
    if (asked.isEmpty())
        return false;
    // The question keeps « and » with their names (no-break spaces).
    QString shown = asked.last().message;
    shown.replace(QChar(0x00A0), QLatin1Char(' '));
    for (const QString& name : names) {
        if (!shown.contains(name))
            return false;
    }
    return true;
}

void chooseDrawerSignOut(HomePage& home)
{
    home.openDrawer();
    QVERIFY(home.drawer());
    emit home.drawer()->logoutChosen();
}

} // namespace

Q_DECLARE_METATYPE(WayOut)

// Every editor of the program, with typed work, meets every way the session ends or locks:
// each way names the editor's work before it goes; kept, the editor and its work stay as they
// were; given up, nothing of it is left for whoever comes next (no editor, no entry, no row). A
// locked window hides the editor and gives it back to the same person only.
class TestEditorWaysOut : public QObject
{
    Q_OBJECT

private slots:
    void typedWorkGoesOnlyOnceTheUserSaysSo_data()
    {
        QTest::addColumn<int>("driver");
        QTest::addColumn<WayOut>("way");
        for (int index = 0; index < EditorDrivers::all().size(); ++index) {
            const std::unique_ptr<EditorDriver> editor = editorDriverAt(index);
            if (!editor->holdsTypedWork())
                continue;
            const QString name = editor->name();
            for (const WayOut way : { WayOut::drawerSignOut, WayOut::quitThenClose,
                     WayOut::lockSamePersonThenAnother, WayOut::lockSignOut })
                QTest::addRow("%s, %s", qPrintable(name), wayName(way)) << index << way;
        }
    }

    void typedWorkGoesOnlyOnceTheUserSaysSo()
    {
        QFETCH(int, driver);
        QFETCH(WayOut, way);
        const std::unique_ptr<EditorDriver> editor = editorDriverAt(driver);
        EditorWorld world;
        // The window's close is intercepted, as start-up sets it.
        world.env().window().setPreventClose(true);
        editor->open(world, typedText);
        if (QTest::currentTestFailed())
            return;
        UnsavedWorkList* unsaved = world.container().unsavedWork();
        const QStringList names = unsaved->unsavedNames();
        QVERIFY2(!names.isEmpty(), "the typed work is not listed");

        const auto keptAsItWas = [&] {
            QTRY_VERIFY_WITH_TIMEOUT(askedAbout(world, names), TestWaits::receiptMs);
            QTest::qWait(0);
            QCOMPARE(unsaved->unsavedNames(), names);
            QVERIFY(!world.env().window().destroyed);
        };
        const auto nothingLeft = [&] {
            QTRY_VERIFY_WITH_TIMEOUT(askedAbout(world, names), TestWaits::receiptMs);
            QTRY_VERIFY_WITH_TIMEOUT(unsaved->unsavedNames().isEmpty(), TestWaits::receiptMs);
            QTRY_VERIFY_WITH_TIMEOUT(!editor->isOpen(world), TestWaits::receiptMs);
            QCOMPARE(editor->rowsHolding(world, typedText), 0);
        };

        switch (way) {
        case WayOut::drawerSignOut:
            world.env().dialogs().queueConfirmation(false);
            chooseDrawerSignOut(*world.home());
            keptAsItWas();
            QVERIFY(editor->isOpen(world));
            world.env().dialogs().queueConfirmation(true);
            chooseDrawerSignOut(*world.home());
            QTRY_VERIFY_WITH_TIMEOUT(world.login(), TestWaits::receiptMs);
            nothingLeft();
            break;
        case WayOut::quitThenClose:
            world.env().dialogs().queueConfirmation(false);
            world.home()->appBar()->quitButton()->click();
            keptAsItWas();
            QVERIFY(editor->isOpen(world));
            world.env().dialogs().queueConfirmation(true);
            world.env().window().requestClose();
            QTRY_VERIFY_WITH_TIMEOUT(world.env().window().destroyed, TestWaits::receiptMs);
            QVERIFY(askedAbout(world, names));
            break;
        case WayOut::lockSamePersonThenAnother:
            QVERIFY(lockTheWindow(world));
            QVERIFY2(!editor->isOpen(world), "the editor shows over the lock");
            QVERIFY(world.signInAgainAtTheLock());
            QTRY_VERIFY_WITH_TIMEOUT(editor->isOpen(world), TestWaits::receiptMs);
            QCOMPARE(unsaved->unsavedNames(), names);
            QVERIFY(lockTheWindow(world));
            QVERIFY(world.anotherSignsInAtTheLock(false));
            keptAsItWas();
            QVERIFY(world.container().sessionLock()->keepsWork());
            QVERIFY(world.anotherSignsInAtTheLock(true));
            nothingLeft();
            break;
        case WayOut::lockSignOut:
            QVERIFY(lockTheWindow(world));
            world.env().dialogs().queueConfirmation(false);
            world.lock()->signOutButton()->click();
            keptAsItWas();
            QVERIFY(world.container().sessionLock()->keepsWork());
            world.env().dialogs().queueConfirmation(true);
            world.lock()->signOutButton()->click();
            QTRY_VERIFY_WITH_TIMEOUT(world.login(), TestWaits::receiptMs);
            nothingLeft();
            break;
        }
    }
};

AUMIRA_TEST(TestEditorWaysOut)

#include "tst_editor_ways_out.moc"
