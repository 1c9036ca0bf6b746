/*
 * Checks the state behind the sidebars: width limits, the collapsed flag derived from the
 * searchViewOpen setting, the drag logic, and two small holders for resize deltas and the spinner.
 * The pure rules are tested with tables of values, without a container. The others work on a
 * LoadedContainer, whose settings are already read, so the flag starts from a known file. Note the
 * opposite senses: searchViewOpen true means a collapsed flag of false.
 */
#include "await_task.h"
#include "settings_files.h"
#include "temp_folders.h"
#include "test_registry.h"

#include "data/providers/app_container.h"
#include "data/providers/resize_delta_manager.h"
#include "data/providers/right_sidebar_collapsed.h"
#include "data/providers/right_sidebar_resizer.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/sidebar_providers.h"
#include "data/providers/sidebar_rules.h"
#include "data/providers/spinner_notifier.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Marks a row in which the key is absent from the settings, as opposed to present with some text.
const QString none = QStringLiteral("<none>");

// Builds a loaded state in memory, with no file; the theme is always there, so even the absent
// case has a map that is not empty.
AsyncValue<SettingsState2> loadedWith(const QString& searchViewOpen)
{
    OrderedTextMap raw;
    raw.insert(QStringLiteral("theme"), QStringLiteral("dark"));
    if (searchViewOpen != none)
        raw.insert(QStringLiteral("searchViewOpen"), searchViewOpen);
    return AsyncValue<SettingsState2>::data(
        SettingsState2 { AppSettings(AppTheme::dark, raw), std::nullopt });
}

// A container whose settings file holds `json`, loaded; the server address refuses at once, so
// a save that reaches for the server fails quickly.
class LoadedContainer
{
public:
    explicit LoadedContainer(const QByteArray& json)
    {
        // The file is written before the settings provider is asked for here; the wait then runs
        // the event loop until the load has answered, so tests start from settled values.
        writeFile(settingsPath(m_folders), json);
        QTRY_VERIFY(m_container.appSettingsProvider()->state().hasValue());
    }
    AppContainer& container() { return m_container; }
    SidebarProviders& sidebars() { return *m_container.sidebars(); }
    const TempUserFolders& folders() const { return m_folders; }

private:
    // Must stay above the container: members are built in this order and destroyed in reverse, so
    // the folders outlast the container that uses them.
    TempUserFolders m_folders;
    AppContainer m_container;
};

} // namespace

class SidebarStateTest : public QObject
{
    Q_OBJECT
private slots:
    void widthClamp_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("expected");
        // The movement is subtracted, so going left widens: 350 - (-500) = 850, held to 800. The
        // next row gives 350 - 200 = 150, raised to 200.
        QTest::newRow("far left widens to the upper bound") << 350.0 << -500.0 << 800.0;
        QTest::newRow("far right narrows to the lower bound") << 350.0 << 200.0 << 200.0;
        QTest::newRow("inside the bounds") << 350.0 << -50.5 << 400.5;
        QTest::newRow("at the lower bound") << 300.0 << 100.0 << 200.0;
        QTest::newRow("at the upper bound") << 700.0 << -100.0 << 800.0;
        QTest::newRow("no movement") << 350.0 << 0.0 << 350.0;
    }
    void widthClamp()
    {
        QFETCH(double, width);
        QFETCH(double, dx);
        QFETCH(double, expected);
        QCOMPARE(SidebarRules::resizedWidth(width, dx), expected);
    }

    void widthWithinTheWindowsRoom_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("room");
        QTest::addColumn<double>("expected");
        // The upper limit is the smaller of 800 and the room: 350 + 1000 = 1350 is cut to 800
        // here, and to 395 in the next row.
        QTest::newRow("room past the upper bound") << 350.0 << -1000.0 << 1095.0 << 800.0;
        QTest::newRow("room inside the bounds") << 350.0 << -1000.0 << 395.0 << 395.0;
        QTest::newRow("narrowing is free") << 350.0 << 100.0 << 395.0 << 250.0;
        // When the room falls under the lower bound, the lower bound wins: 200, never a negative
        // width.
        QTest::newRow("room below the lower bound") << 350.0 << -1000.0 << -5.0 << 200.0;
        // The room applies even without movement: 700 is cut to 395 with a dx of 0.
        QTest::newRow("already too wide for the room") << 700.0 << 0.0 << 395.0 << 395.0;
    }
    void widthWithinTheWindowsRoom()
    {
        QFETCH(double, width);
        QFETCH(double, dx);
        QFETCH(double, room);
        QFETCH(double, expected);
        QCOMPARE(SidebarRules::resizedWidth(width, dx, room), expected);
    }

    void collapsedFromSettings_data()
    {
        QTest::addColumn<int>("settingsState"); // 0 loading, 1 loaded, 2 failed
        QTest::addColumn<QString>("searchViewOpen");
        QTest::addColumn<bool>("collapsed");
        // The sidebar stays collapsed while there is no setting to read, whether the settings are
        // loading, failed or lack the key.
        QTest::newRow("loading") << 0 << none << true;
        QTest::newRow("failed") << 2 << none << true;
        QTest::newRow("absent") << 1 << none << true;
        QTest::newRow("true") << 1 << "true" << false;
        QTest::newRow("TRUE") << 1 << "TRUE" << false;
        // Only the word true opens it, in either case; another affirmative text counts as closed.
        QTest::newRow("yes") << 1 << "yes" << true;
        QTest::newRow("false") << 1 << "false" << true;
    }
    void collapsedFromSettings()
    {
        QFETCH(int, settingsState);
        QFETCH(QString, searchViewOpen);
        QFETCH(bool, collapsed);
        const AsyncValue<SettingsState2> settings = settingsState == 0
            ? AsyncValue<SettingsState2>::loading()
            : settingsState == 2 ? AsyncValue<SettingsState2>::error(QStringLiteral("boom"))
                                 : loadedWith(searchViewOpen);
        // Goes through both steps: collapseSource draws from the settings what matters for the
        // flag, and collapsedFor turns that into the flag.
        QCOMPARE(SidebarRules::collapsedFor(SidebarRules::collapseSource(settings)), collapsed);
    }

    void initialValues()
    {
        LoadedContainer world("{}");
        SidebarProviders& sidebars = world.sidebars();
        QCOMPARE(sidebars.rightSidebarWidthProvider()->state(), 350.0);
        QCOMPARE(sidebars.leftSidebarWidthProvider()->state(), 325.0);
        QCOMPARE(sidebars.sidebarColorHover()->state(), QColor(Qt::transparent));
        QVERIFY(!sidebars.isResizingProvider()->state());
        QVERIFY(!sidebars.rightSidebarLockedProvider()->state());
        QVERIFY(sidebars.rightSidebarCollapsedProvider()->state());
        QVERIFY(sidebars.resizeDeltaManagerProvider()->state().isEmpty());
    }

    void collapsedFollowsOnlyItsOwnSetting()
    {
        // The capital in "True" matters below: the later save writes "true", which means the same
        // but is a different text.
        LoadedContainer world(R"({"searchViewOpen":"True","agenda.mode":"week"})");
        SettingsNotifier2* settings = world.container().appSettingsProvider();
        RightSidebarCollapsed* collapsed = world.sidebars().rightSidebarCollapsedProvider();
        QVERIFY(!collapsed->state());

        // The collapse control sets the flag directly; an unrelated save keeps it.
        collapsed->setState(true);
        OrderedTextMap unrelated;
        unrelated.insert(QStringLiteral("agenda.mode"), QStringLiteral("day"));
        awaitTask(settings->saveSettingsOnLocalFile(unrelated));
        QVERIFY(collapsed->state());

        // A change of the setting itself is followed; so is a reset.
        OrderedTextMap reopened;
        // The flag was set to true by hand, and the setting goes from "True" to "true". The flag
        // must follow although the meaning is unchanged, so comparing the settings as booleans
        // would break this.
        reopened.insert(QStringLiteral("searchViewOpen"), QStringLiteral("true"));
        awaitTask(settings->saveSettingsOnLocalFile(reopened));
        QVERIFY(!collapsed->state());
        collapsed->setState(true);
        // Drops the value set by hand and derives the flag from the setting again, which says
        // open.
        collapsed->reset();
        QVERIFY(!collapsed->state());
    }

    void setCollapsedOpensAndStores()
    {
        LoadedContainer world("{\"api.baseUrl\":\"http://127.0.0.1:1\"}");
        RightSidebarCollapsed* collapsed = world.sidebars().rightSidebarCollapsedProvider();
        QVERIFY(collapsed->state());
        // Despite its name, this call opens the sidebar: the flag goes from true to false at once,
        // before the setting is stored.
        collapsed->setCollapsed();
        QVERIFY(!collapsed->state());
        // The save is not awaited by the caller, so the file is polled until the key appears; the
        // flag must still be open once the stored setting has come back.
        QTRY_VERIFY(readFile(settingsPath(world.folders())).contains(R"("searchViewOpen":"true")"));
        QVERIFY(!collapsed->state());
    }

    void setCollapsedOnAnOpenSidebarSavesNothing()
    {
        LoadedContainer world(R"({"searchViewOpen":"true"})");
        RightSidebarCollapsed* collapsed = world.sidebars().rightSidebarCollapsedProvider();
        // Both spies are needed: an already open sidebar must neither save the setting nor
        // announce a flag that did not change.
        QSignalSpy settingsChanges(world.container().appSettingsProvider(), &NotifierBase::changed);
        QSignalSpy flagChanges(collapsed, &NotifierBase::changed);
        collapsed->setCollapsed();
        QVERIFY(!collapsed->state());
        QCOMPARE(settingsChanges.count(), 0);
        QCOMPARE(flagChanges.count(), 0);
    }

    void resizerDrivesTheEdge()
    {
        LoadedContainer world("{}");
        SidebarProviders& sidebars = world.sidebars();
        RightSidebarResizer* resizer = sidebars.rightSidebarResizerProvider();
        resizer->setDragging(true);
        QVERIFY(resizer->isDragging());
        QVERIFY(sidebars.isResizingProvider()->state());
        // Each update applies to the current width, not to the width at the start of the drag: 350
        // + 100 = 450, then 450 + 1000 is held to 800.
        resizer->handleDragUpdate(-100.0);
        QCOMPARE(sidebars.rightSidebarWidthProvider()->state(), 450.0);
        resizer->handleDragUpdate(-1000.0);
        QCOMPARE(sidebars.rightSidebarWidthProvider()->state(), 800.0);
        resizer->setDragging(false);
        QVERIFY(!resizer->isDragging());
        resizer->setColorHover(QColor(Qt::blue));
        QCOMPARE(sidebars.sidebarColorHover()->state(), QColor(Qt::blue));

        // The window's room limits the next drags, not the width as it is.
        resizer->setRoom(395.0);
        QCOMPARE(sidebars.rightSidebarWidthProvider()->state(), 800.0);
        // The drag asks for 800 + 10 = 810, and the room set above brings it down to 395, so a
        // small widening can narrow the sidebar.
        resizer->handleDragUpdate(-10.0);
        QCOMPARE(sidebars.rightSidebarWidthProvider()->state(), 395.0);
        resizer->setRoom(600.0);
        // A larger room takes effect on the next drag: 395 + 1000 = 1395, cut to 600.
        resizer->handleDragUpdate(-1000.0);
        QCOMPARE(sidebars.rightSidebarWidthProvider()->state(), 600.0);
    }

    void resizeDeltas()
    {
        ResizeDeltaManager deltas;
        deltas.updateDelta(4, 12.5);
        deltas.updateDelta(0, -3.0);
        // A second delta for the same key replaces the first: 20, not 12.5 + 20.
        deltas.updateDelta(4, 20.0);
        QCOMPARE(deltas.state(), (QMap<int, double> { { 0, -3.0 }, { 4, 20.0 } }));
        QSignalSpy changes(&deltas, &NotifierBase::changed);
        // Clearing a key that is not held must not notify, and leaves the other entries alone.
        deltas.clearDelta(99);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(deltas.state().size(), 2);
        deltas.clearDelta(4);
        QCOMPARE(deltas.state(), (QMap<int, double> { { 0, -3.0 } }));
    }

    void spinnerState()
    {
        SpinnerNotifier spinner;
        QVERIFY(!spinner.state().visible);
        QCOMPARE(spinner.state().message, QString());
        spinner.showSpinner(QStringLiteral("Sauvegarde des préférences en cours..."), true);
        QVERIFY(spinner.state().visible);
        QCOMPARE(spinner.state().color, QColor(Qt::black));
        QCOMPARE(spinner.state().message, QStringLiteral("Sauvegarde des préférences en cours..."));
        // Hiding goes through the same call, with false: the message given replaces the earlier
        // one, so an empty text leaves nothing of it behind.
        spinner.showSpinner(QString(), false);
        QVERIFY(!spinner.state().visible);
        QCOMPARE(spinner.state().message, QString());
        QCOMPARE(spinner.state().color, QColor(Qt::black));
    }
};

AUMIRA_TEST(SidebarStateTest)
#include "tst_sidebar_state.moc"
