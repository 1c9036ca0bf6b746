/*
 * Checks how the strip of open tabs behaves: which tab is shown after tabs are added, chosen or
 * closed, and which marks a tab carries while work is unsaved or just saved. The strip rules are
 * run as plain functions from one TabState to the next, with states written and read back as short
 * texts. The holder TabNotifier is driven by its own calls, with its changed signal counted, and
 * by a list of unsaved work connected to it. Timed marks run on a clock that the test ticks, so no
 * test waits two real seconds.
 */
#include "data/models/contact.h"
#include "data/providers/tab_notifier.h"
#include "data/providers/tab_rules.h"
#include "data/providers/unsaved_work_list.h"
#include "data/providers/work_entry.h"
#include "test_registry.h"

#include <QSignalSpy>
#include <QTest>

#include <QCoro/QCoroSignal>

namespace {
// A strip written as "agenda,A,*B": the tab ids in order, the active one marked with "*".
TabState strip(const QString& text)
{
    // The initial state gives activeIndex its value when no id is starred; with several stars the
    // last one wins. For "agenda,A,*B" the result has three tabs and activeIndex 2.
    TabState state = TabRules::initial();
    state.openedTabs.clear();
    const QStringList ids = text.split(QLatin1Char(','));
    for (qsizetype i = 0; i < ids.size(); ++i) {
        AppTab tab;
        tab.id = ids[i];
        if (tab.id.startsWith(QLatin1Char('*'))) {
            tab.id.remove(0, 1);
            state.activeIndex = static_cast<int>(i);
        }
        tab.title = tab.id.toUpper();
        // Only the id "agenda" gets the agenda type, so a strip that should hold the agenda must
        // spell it just so.
        tab.type = tab.id == QLatin1String("agenda") ? TabType::agenda : TabType::client;
        state.openedTabs.append(tab);
    }
    return state;
}

// Writes the form that strip() reads, so a state and an expected text can be compared whole. An
// activeIndex outside the list stars no tab, and the comparison then fails on the missing "*".
// Titles, types and marks are not in the text and need checks of their own.
QString text(const TabState& state)
{
    QStringList ids;
    for (qsizetype i = 0; i < state.openedTabs.size(); ++i)
        ids << (i == state.activeIndex ? "*" : "") + state.openedTabs[i].id;
    return ids.join(QLatin1Char(','));
}

AppTab tab(const QString& id, const QString& title)
{
    AppTab made;
    made.id = id;
    made.title = title;
    made.type = TabType::client;
    return made;
}

// A clock run by hand: each wait ends when the test calls tick().
class ManualClock : public QObject
{
    Q_OBJECT
public:
    // The wait is noted before the coroutine suspends, so a test can read waits as soon as the
    // call that started it returns. The lambda reaches the clock through this, so the clock has to
    // outlive each wait it hands out; the tests declare it before the holder, which is then
    // destroyed first.
    TabNotifier::Delay delay()
    {
        return [this](std::chrono::milliseconds wait) -> QCoro::Task<> {
            waits.append(wait);
            co_await qCoro(this, &ManualClock::ticked);
        };
    }
    // A signal is not remembered: a tick with no wait pending is lost, and one tick ends all the
    // waits pending at that moment.
    void tick() { emit ticked(); }

    QList<std::chrono::milliseconds> waits;

signals:
    void ticked();
};
} // namespace

class TestTabRules : public QObject
{
    Q_OBJECT

private slots:
    void startsWithTheAgendaTab();
    void addTab_data();
    void addTab();
    void addingAnOpenIdKeepsItsTitleAndRecord();
    void setActiveTab_data();
    void setActiveTab();
    void removeTab_data();
    void removeTab();
    void updatesByIdTouchOnlyThatTab();
    void updateTabShowsTheNewRecordFromTheFirstSubTab();
    void justSavedMarkLastsTwoSeconds_data();
    void justSavedMarkLastsTwoSeconds();
    void saveOfAClosedTabChangesNothing();
    void eachEditorMarksItsOwnPart();
    void earlierValuesStayUnchanged();
};

void TestTabRules::startsWithTheAgendaTab()
{
    // A holder made without arguments starts with the agenda alone, so in the other tests the
    // first added tab sits at index 1.
    const TabState state = TabNotifier().state();
    QCOMPARE(text(state), QStringLiteral("*agenda"));
    const AppTab& agenda = state.openedTabs.first();
    QCOMPARE(agenda.title, QStringLiteral("Agenda"));
    QCOMPARE(tabTypeText(agenda.type), QStringLiteral("TabType.agenda"));
    QVERIFY(!agenda.entity);
}

void TestTabRules::addTab_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("after");
    QTest::newRow("new id appended and shown") << "*agenda,A"
                                               << "B"
                                               << "agenda,A,*B";
    // The id is already in the strip: no second tab is made and the order stays, only the star
    // moves from index 2 to 1.
    QTest::newRow("open id only shown") << "agenda,A,*B"
                                        << "A"
                                        << "agenda,*A,B";
    QTest::newRow("agenda from the drawer") << "agenda,*A"
                                            << "agenda"
                                            << "*agenda,A";
}

void TestTabRules::addTab()
{
    QFETCH(QString, before);
    QFETCH(QString, added);
    QFETCH(QString, after);
    // tab() makes a client tab even for the id "agenda"; this does not show here, since text()
    // gives only the ids and the shown tab.
    QCOMPARE(text(TabRules::addTab(strip(before), tab(added, added))), after);
}

void TestTabRules::addingAnOpenIdKeepsItsTitleAndRecord()
{
    TabNotifier holder;
    auto first = std::make_shared<Contact>();
    first->id = 12;
    AppTab opened = tab(QStringLiteral("Contact_12"), QStringLiteral("Dupont, Jean"));
    opened.entity = first;
    holder.addTab(opened);
    // Back to the agenda, so that activeIndex 1 below can only come from adding the open id again.
    holder.setActiveTab(0);

    // Differs from the open tab in title, record and mark, so each check below tells the kept tab
    // from the new one.
    AppTab again = tab(QStringLiteral("Contact_12"), QStringLiteral("Autre"));
    again.entity = std::make_shared<Contact>();
    again.generalDirty = true;
    holder.addTab(again);

    QCOMPARE(holder.state().activeIndex, 1);
    QCOMPARE(holder.state().openedTabs.size(), 2);
    const AppTab& kept = holder.state().openedTabs[1];
    QCOMPARE(kept.title, QStringLiteral("Dupont, Jean"));
    QCOMPARE(kept.entity.get(), first.get());
    QVERIFY(!kept.generalDirty);
}

void TestTabRules::setActiveTab_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("after");
    QTest::newRow("valid") << "*agenda,A,B" << 2 << "agenda,A,*B";
    // Three tabs have the indexes 0 to 2, so 3 is the first one out of range.
    QTest::newRow("past the end: nothing") << "*agenda,A,B" << 3 << "*agenda,A,B";
    QTest::newRow("negative: nothing") << "agenda,*A,B" << -1 << "agenda,*A,B";
}

void TestTabRules::setActiveTab()
{
    QFETCH(QString, before);
    QFETCH(int, index);
    QFETCH(QString, after);
    QCOMPARE(text(TabRules::setActiveTab(strip(before), index)), after);
}

void TestTabRules::removeTab_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("after");
    QTest::newRow("agenda is never closed") << "agenda,*A" << 0 << "agenda,*A";
    QTest::newRow("agenda alone") << "*agenda" << 0 << "*agenda";
    // Closing a tab left of the shown one keeps the same tab shown.
    QTest::newRow("left of the shown tab") << "agenda,A,*B" << 1 << "agenda,*B";
    // The shown index must drop by one with the tabs: C moves from index 2 to 1 when B goes. Left
    // at 2, the index would show D.
    QTest::newRow("left, longer strip") << "agenda,B,*C,D" << 1 << "agenda,*C,D";
    // The index stays 1, where B stands once A is gone.
    QTest::newRow("the shown tab: the next one") << "agenda,*A,B" << 1 << "agenda,*B";
    // Index 2 no longer exists after the close, so the shown index falls back to 1.
    QTest::newRow("the shown last tab: new last") << "agenda,A,*B" << 2 << "agenda,*A";
    QTest::newRow("right of the shown tab") << "agenda,*A,B" << 2 << "agenda,*A";
    QTest::newRow("past the end: nothing") << "agenda,*A" << 2 << "agenda,*A";
    QTest::newRow("negative: nothing") << "agenda,*A" << -1 << "agenda,*A";
}

void TestTabRules::removeTab()
{
    QFETCH(QString, before);
    QFETCH(int, index);
    QFETCH(QString, after);
    QCOMPARE(text(TabRules::removeTab(strip(before), index)), after);
}

void TestTabRules::updatesByIdTouchOnlyThatTab()
{
    TabNotifier holder;
    holder.addTab(tab(QStringLiteral("A"), QStringLiteral("A")));
    holder.addTab(tab(QStringLiteral("B"), QStringLiteral("B")));
    holder.setActiveTab(1);
    // Made after the set-up, so that the two adds and the choice of a tab are not counted.
    QSignalSpy spy(&holder, &NotifierBase::changed);

    holder.updateSubTabIndex(QStringLiteral("B"), 3);
    holder.updateGeneralDirty(QStringLiteral("B"), true);
    holder.updateFormDirty(QStringLiteral("B"));
    holder.setUnsavedChanges(QStringLiteral("B"));
    holder.updateSubTabIndex(QStringLiteral("gone"), 4);
    holder.updateGeneralDirty(QStringLiteral("gone"), true);
    // Six calls give six signals: the two for the unknown id "gone" are announced too, though
    // there is no tab for them to change. triggerSaveSuccess() differs, with no signal for an
    // unknown id.
    QCOMPARE(spy.count(), 6);

    const TabState& state = holder.state();
    QCOMPARE(state.activeIndex, 1);
    const AppTab& a = state.openedTabs[1];
    QCOMPARE(a.activeSubTabIndex, 0);
    QVERIFY(!a.generalDirty && !a.formDirty);
    const AppTab& b = state.openedTabs[2];
    QCOMPARE(b.activeSubTabIndex, 3);
    QVERIFY(b.generalDirty && b.formDirty && !b.hasUnsavedChanges);
    QVERIFY(!b.generalJustSaved && !b.formJustSaved);
}

void TestTabRules::updateTabShowsTheNewRecordFromTheFirstSubTab()
{
    TabState state = TabRules::addTab(TabRules::initial(), tab(QStringLiteral("A"), "Old"));
    // updateTab() hands the tab to a function that returns a changed copy. The sub-tab and the
    // marks are first moved off their defaults, or the checks below would pass without any reset.
    state = TabRules::updateTab(state, QStringLiteral("A"), [](const AppTab& t) {
        return t.copyWith({ .activeSubTabIndex = 3,
            .formDirty = true,
            .formJustSaved = true,
            .generalDirty = true,
            .generalJustSaved = true });
    });
    auto saved = std::make_shared<Contact>();
    state = TabRules::replaceEntity(state, QStringLiteral("A"), saved);
    const AppTab& shown = state.openedTabs[1];
    QCOMPARE(shown.entity.get(), saved.get());
    QCOMPARE(shown.activeSubTabIndex, 0);
    QVERIFY(!shown.generalJustSaved && !shown.formJustSaved);
    // What the tab's editors hold unsaved is not saved by another record to show.
    QVERIFY(shown.generalDirty && shown.formDirty);
    QCOMPARE(shown.title, QStringLiteral("Old"));
    QCOMPARE(shown.type, TabType::client);
}

void TestTabRules::justSavedMarkLastsTwoSeconds_data()
{
    QTest::addColumn<bool>("isGeneral");
    QTest::newRow("general part") << true;
    QTest::newRow("form part") << false;
}

void TestTabRules::justSavedMarkLastsTwoSeconds()
{
    QFETCH(bool, isGeneral);
    ManualClock clock;
    TabNotifier holder(nullptr, clock.delay());
    const QString id = QStringLiteral("A");
    holder.addTab(tab(id, id));
    holder.updateSubTabIndex(id, 1);
    holder.updateGeneralDirty(id, true);
    holder.updateFormDirty(id);
    // The user moves to another sub-tab during the wait.
    auto marks = [&] {
        // Read afresh at each call, because the holder's state changes between the checks.
        const AppTab& t = holder.state().openedTabs[1];
        return QList<bool> { t.generalDirty, t.generalJustSaved, t.formDirty, t.formJustSaved };
    };

    // The call runs on its own up to the wait, so the wait and the marks can be checked at once.
    // Saving the general part gives { true, true, true, false }: only its own just-saved mark goes
    // on.
    QCoro::Task<> saving = holder.triggerSaveSuccess(id, isGeneral);
    QCOMPARE(clock.waits, QList<std::chrono::milliseconds> { std::chrono::milliseconds(2000) });
    // The unsaved marks stay: they follow the list of unsaved work, not the saves.
    QCOMPARE(marks(),
        isGeneral ? QList<bool>({ true, true, true, false })
                  : QList<bool>({ true, false, true, true }));
    QCOMPARE(holder.state().openedTabs[1].activeSubTabIndex, 1);
    // A change made while the save waits: had the clearing step put back the state from before the
    // wait, the sub-tab would be 1 again instead of 4.
    holder.updateSubTabIndex(id, 4);

    clock.tick();
    // The coroutine may finish after tick() returns, so the event loop is given time to run.
    QTRY_VERIFY(saving.isReady());
    QCOMPARE(marks(), QList<bool>({ true, false, true, false }));
    QCOMPARE(holder.state().openedTabs[1].activeSubTabIndex, 4);
}

void TestTabRules::saveOfAClosedTabChangesNothing()
{
    ManualClock clock;
    TabNotifier holder(nullptr, clock.delay());
    holder.addTab(tab(QStringLiteral("A"), QStringLiteral("A")));
    QSignalSpy spy(&holder, &NotifierBase::changed);
    QCoro::Task<> unknown = holder.triggerSaveSuccess(QStringLiteral("gone"), true);
    // Ready without a tick: the task ended before it came to a wait.
    QVERIFY(unknown.isReady());
    QVERIFY(clock.waits.isEmpty());
    QCOMPARE(spy.count(), 0);

    // Closed during the wait: the clearing step finds no tab.
    QCoro::Task<> saving = holder.triggerSaveSuccess(QStringLiteral("A"), true);
    // Index 1 is A, the tab whose save is still waiting; the tick then resumes a task whose tab is
    // gone.
    holder.removeTab(1);
    clock.tick();
    QTRY_VERIFY(saving.isReady());
    QCOMPARE(text(holder.state()), QStringLiteral("*agenda"));
}

// A card, a sub-record and the form page of one tab, and a card of another: the tab's marks say
// whether any of its own editors holds unsaved work, and one editor's save leaves the others'.
void TestTabRules::eachEditorMarksItsOwnPart()
{
    TabNotifier holder;
    holder.addTab(tab(QStringLiteral("A"), QStringLiteral("A")));
    holder.addTab(tab(QStringLiteral("B"), QStringLiteral("B")));
    UnsavedWorkList work;
    // A change signalled by the list makes the holder work out the tabs' marks again, so the test
    // itself sets no mark on a tab.
    QObject::connect(
        &work, &NotifierBase::changed, &holder, [&] { holder.followUnsavedWork(work); });
    // Declared last, so it is destroyed before the list and the holder, while both still exist for
    // the entries given to it.
    QObject owner;
    const auto entry = [&](EditorKind kind, const QString& tabId) {
        auto* made = new WorkEntry(
            &work, kind, [] { return QStringLiteral("x"); }, &owner);
        made->setTabId(tabId);
        return made;
    };
    // Card and sub-record both count for generalDirty, the form page for formDirty.
    WorkEntry* card = entry(EditorKind::recordCard, QStringLiteral("A"));
    WorkEntry* subRecord = entry(EditorKind::subRecord, QStringLiteral("A"));
    WorkEntry* form = entry(EditorKind::formPage, QStringLiteral("A"));
    WorkEntry* other = entry(EditorKind::recordCard, QStringLiteral("B"));
    const auto marks = [&](int index) {
        const AppTab& t = holder.state().openedTabs[index];
        return QList<bool> { t.generalDirty, t.formDirty };
    };
    for (WorkEntry* typed : { card, subRecord, form, other })
        typed->setUnsaved(true);
    QCOMPARE(marks(1), QList<bool>({ true, true }));

    card->setUnsaved(false);
    // Still true: the sub-record of the same tab holds unsaved work in the general part.
    QCOMPARE(marks(1), QList<bool>({ true, true }));
    form->setUnsaved(false);
    QCOMPARE(marks(1), QList<bool>({ true, false }));
    // A deleted entry no longer counts as unsaved. The marks may follow only after the delete
    // returns, so the comparison is retried.
    delete subRecord;
    QTRY_COMPARE(marks(1), QList<bool>({ false, false }));
    QCOMPARE(marks(2), QList<bool>({ true, false }));
    // Every entry is named "x", so the single name left is that of the card of B, the one entry
    // never set back.
    QCOMPARE(work.unsavedNames(), QStringList { QStringLiteral("x") });
}

void TestTabRules::earlierValuesStayUnchanged()
{
    TabNotifier holder;
    holder.addTab(tab(QStringLiteral("A"), QStringLiteral("A")));
    // A copy, not a reference: it has to stay as it was while the holder marks and then closes the
    // same tab. A tab shared with the holder and changed in place would show in the checks below.
    const TabState kept = holder.state();
    holder.updateGeneralDirty(QStringLiteral("A"), true);
    holder.removeTab(1);
    QCOMPARE(text(kept), QStringLiteral("agenda,*A"));
    QVERIFY(!kept.openedTabs[1].generalDirty);
}

AUMIRA_TEST(TestTabRules)
#include "tst_tab_rules.moc"
