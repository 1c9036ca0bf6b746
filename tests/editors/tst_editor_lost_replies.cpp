#include "editor_driver.h"
#include "editor_world.h"
#include "test_registry.h"
#include "toast_recorder.h"

#include "data/providers/editor_kind.h"

#include <QTest>

#include <memory>
#include <set>

namespace {

// What the user does between a save whose reply was lost and the next one.
enum class Retry {
    // The same save again.
    same,
    // A field corrected, then the save.
    corrected,
    // The server restarts meanwhile (it forgets the session): the window locks, the same user
    // signs in again, then saves again.
    afterARestart,
};

const char* retryName(Retry retry)
{
    switch (retry) {
    case Retry::same:
        return "the same save again";
    case Retry::corrected:
        return "a corrected save";
    case Retry::afterARestart:
        return "a save after the server's restart";
    }
    return "";
}

std::unique_ptr<EditorDriver> driverAt(int index)
{
    return EditorDrivers::all().at(index)();
}

const QString firstText = QStringLiteral("Balayage un");
const QString correctedText = QStringLiteral("Balayage deux");

} // namespace

Q_DECLARE_METATYPE(Retry)

// Every editor of the program, its save stored by the server and its reply lost (the connection
// closes before any byte of it), however often it is sent, until the user tries again: one row,
// holding what the user last saw, is stored in the end; no success is told before the server
// confirmed, and the user is told that the outcome is unknown. Annuler during a held save tells
// the user that the save may be stored, and stores it once.
class TestEditorLostReplies : public QObject
{
    Q_OBJECT

private slots:
    // An editor without a driver is not swept: a new kind of editor needs one.
    void everyEditorHasADriver()
    {
        std::set<EditorKind> driven;
        for (const EditorDrivers::Factory& make : EditorDrivers::all())
            driven.insert(make()->kind());
        for (const EditorKind kind : allEditorKinds())
            QVERIFY2(driven.count(kind), qPrintable(editorKindName(kind)));
    }

    void oneRowHoldsWhatTheUserLastSaw_data()
    {
        QTest::addColumn<int>("driver");
        QTest::addColumn<Retry>("retry");
        for (int index = 0; index < EditorDrivers::all().size(); ++index) {
            const QString name = driverAt(index)->name();
            for (const Retry retry : { Retry::same, Retry::corrected, Retry::afterARestart })
                QTest::addRow("%s, %s", qPrintable(name), retryName(retry)) << index << retry;
        }
    }

    void oneRowHoldsWhatTheUserLastSaw()
    {
        QFETCH(int, driver);
        QFETCH(Retry, retry);
        const std::unique_ptr<EditorDriver> editor = driverAt(driver);
        EditorWorld world;
        editor->open(world, firstText);
        if (QTest::currentTestFailed())
            return;
        const std::string path = editor->savePath();
        world.toasts().clear();
        world.server().loseReplyAfterWriteNext(path, 1000);
        editor->save(world);
        // Told as unknown: never as a success, nor as a plain failure.
        QTRY_VERIFY_WITH_TIMEOUT(
            !world.toasts().messages(ToasterColor::orange).isEmpty(), TestWaits::receiptMs);
        QVERIFY(world.toasts().messages(ToasterColor::green).isEmpty());
        QVERIFY(world.toasts().messages(ToasterColor::red).isEmpty());
        world.server().answerNormally(path);

        const QString last = retry == Retry::corrected ? correctedText : firstText;
        if (retry == Retry::corrected)
            editor->correct(world, correctedText);
        if (retry == Retry::afterARestart) {
            world.forgetSessions();
            editor->retry(world);
            QVERIFY(world.signInAgainAtTheLock());
        }
        editor->retry(world);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(!editor->isOpen(world), TestWaits::receiptMs);
        QCOMPARE(editor->rowsHolding(world, last), 1);
        if (retry == Retry::corrected)
            QCOMPARE(editor->rowsHolding(world, firstText), 0);
    }

    void annulerDuringAHeldSaveIsTold_data()
    {
        QTest::addColumn<int>("driver");
        for (int index = 0; index < EditorDrivers::all().size(); ++index)
            QTest::addRow("%s", qPrintable(driverAt(index)->name())) << index;
    }

    void annulerDuringAHeldSaveIsTold()
    {
        QFETCH(int, driver);
        const std::unique_ptr<EditorDriver> editor = driverAt(driver);
        EditorWorld world;
        editor->open(world, firstText);
        if (QTest::currentTestFailed())
            return;
        const std::string path = editor->savePath();
        const int before = world.server().callCount(path);
        world.toasts().clear();
        world.server().delayNext(path, std::chrono::seconds(5));
        editor->save(world);
        QTRY_VERIFY_WITH_TIMEOUT(world.server().callCount(path) > before, TestWaits::receiptMs);
        editor->cancel(world);
        // The user is told, before the reply or once it came; the save is stored once.
        QTRY_VERIFY_WITH_TIMEOUT(world.server().endedDelays(path) > 0, TestWaits::receiptMs);
        QTRY_COMPARE_WITH_TIMEOUT(editor->rowsHolding(world, firstText), 1, TestWaits::receiptMs);
        QTRY_VERIFY_WITH_TIMEOUT(!world.toasts().messages(ToasterColor::orange).isEmpty()
                || !world.toasts().messages(ToasterColor::green).isEmpty(),
            TestWaits::receiptMs);
        QVERIFY(!editor->isOpen(world));
    }
};

AUMIRA_TEST(TestEditorLostReplies)

#include "tst_editor_lost_replies.moc"
