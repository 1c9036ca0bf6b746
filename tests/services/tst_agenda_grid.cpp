/*
 * Drives the agenda's day grid through direct calls and through synthetic mouse, key and tooltip
 * events, and checks what reaches the test server's store. The init slot seeds 4 March 2024 for
 * professional 2; grid() or gridOf() then waits for the appointment state and builds a grid from
 * it, on which a case drags, resizes, types or opens menus. Saves end after the call that starts
 * them, so expected rows are polled with the QTRY macros, while refusals are checked after a short
 * wait. The grid uses the fixture's container and must be destroyed before it.
 */
#include "agenda_fixture.h"
#include "test_registry.h"

#include "data/providers/agenda_providers.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/resize_delta_manager.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/sidebar_providers.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/spinner_notifier.h"
#include "presentation/widgets/agenda/coloured_menu_action.h"
#include "presentation/widgets/agenda/period_menu.h"
#include "presentation/widgets/agenda/period_settings_dialog.h"
#include "presentation/widgets/agenda/rdv_tile.h"
#include "presentation/widgets/agenda/rendez_vous_grid.h"
#include "utils/agenda_logic.h"
#include "utils/helper.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <cmath>
#include <memory>

using testserver::Json;

namespace {
// The period dialog's answer, already given.
QCoro::Task<std::optional<PeriodRequest>> givenPeriodAnswer(std::optional<PeriodRequest> answer)
{
    // The answer is a parameter by value, so the coroutine keeps its own copy and does not depend
    // on the lambda that called it.
    co_return answer;
}

// The minutes are not worked out from the two times; a caller must pass three values that agree,
// such as 10:00:00, 10:30:00 and 30. The seeded times carry seconds, so several helpers compare
// only the first five characters.
Json rdvRow(int id, const char* start, const char* end, int minutes)
{
    return Json { { "id", id }, { "id_client", 7 }, { "is_deleted", 0 },
        { "date_rdv", "2024-03-04" }, { "start_time", start }, { "end_time", end },
        { "time", minutes }, { "id_prof", 2 }, { "customer_name", "Client " + std::to_string(id) },
        { "status_rdv", "Confirmé" } };
}

// A `disable` of 1 makes a type whose periods take no appointments. The type with `isDefault` 1 is
// the one used when a chosen name matches no type.
Json typeRow(int id, const char* name, int disable, const char* colour, int isDefault)
{
    return Json { { "id", id }, { "id_client", 7 }, { "is_deleted", 0 }, { "name", name },
        { "note", "" }, { "color", colour }, { "disable_rdv", disable }, { "key", "" },
        { "value", "" }, { "is_default", isDefault }, { "is_public", 0 } };
}

// A missing key, a null or a value that is not text gives a null string, so a comparison with an
// expected text fails instead of throwing.
QString text(const Json& row, const char* key)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_string()
        ? QString::fromStdString(found->get<std::string>())
        : QString();
}

} // namespace

// One time grid on the test server's day: where dragged appointments go and what is saved, the
// end of a drag, resizing, and the period menu's plan, re-type and delete with the period dialog.
class TestAgendaGrid : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AgendaFixture> m_fixture;
    // Declared after the fixture, whose container it points to, so that it is also destroyed first
    // if cleanup did not reset it.
    std::unique_ptr<RendezVousGrid> m_grid;

    testserver::TestServer& server() { return m_fixture->server(); }
    AppContainer& container() { return m_fixture->container(); }
    AgendaProviders* agenda() { return container().agenda(); }

    // Reads the store anew at each call, which is what lets the QTRY macros poll it until a save
    // lands. The result is a null Json when tenant 7 has no row of that id.
    Json row(const char* table, int id)
    {
        for (const Json& stored : server().store().list(table, 7, {}, std::nullopt)) {
            if (stored.value("id", 0) == id)
                return stored;
        }
        return nullptr;
    }

    std::vector<Json> periods()
    {
        return server().store().list("agenda.periode", 7, {}, std::nullopt);
    }

    // The grid of 2024-03-04 for professional 2, 300 pixels wide, as loaded now.
    RendezVousGrid* grid() { return gridOf(2, std::nullopt); }

    // The same day's grid for the column of `profId`, showing `rdvs` (the loaded ones when none).
    RendezVousGrid* gridOf(int profId, std::optional<QList<Rdv>> rdvs)
    {
        // Builds the grid by the same steps from the loaded reply: time window, cells, then
        // widget. An explicit `rdvs` list can show appointments that the appointment state does
        // not hold, which is how another professional's column is tested.
        RdvNotifier* holder = agenda()->rdvNotifierProvider();
        // On failure QTRY_VERIFY leaves the function around it with a plain return, which does not
        // compile in a function that returns a pointer; hence the void lambda.
        [&] { QTRY_VERIFY(holder->state().hasValue()); }();
        const AgendaRdvsResponse reply = holder->state().value();
        // Needs at least one day in the reply; the day_template row seeded by init provides it.
        DayTemplate day = reply.lstDayTemplate.first();
        day.lstRdv = rdvs.value_or(reply.lstRdv);
        const TimeSettings settings = Helper::calculateTimeSettings(reply.lstDayTemplate);
        // 85 pixels for each 15-minute slot; the pixel numbers in the cases below rest on this
        // height.
        const AgendaWindow window = AgendaWindow::fromSettings(settings, 85.0);
        const QList<Period> cells = AgendaLogic::generateTimePeriods(
            day, day.lstPeriod, reply.defaultTypePeriod, settings);
        // A second call destroys the grid of the first, so grid and tile pointers taken earlier
        // must be fetched again.
        m_grid = std::make_unique<RendezVousGrid>(
            RendezVousGridInputs { day, cells, QString(), 300, profId, window }, &container());
        return m_grid.get();
    }

    // Gives a copy of the slot, or a default Period when none starts at that time. The menu case
    // with the name "closed" counts on that default.
    Period slotAt(const QString& start)
    {
        for (const Period& slot : m_grid->inputs().periods) {
            if (slot.startTime.left(5) == start)
                return slot;
        }
        return {};
    }

    // A point 10 pixels under the top of the slot starting at `start`.
    QPointF inSlot(const QString& start)
    {
        // 150 is the middle of the 300-pixel column. Ten of a slot's 85 pixels are less than 2
        // minutes into it, so the point belongs to the slot's own start time. A time that no slot
        // has gives the grid's top left corner.
        for (qsizetype i = 0; i < m_grid->inputs().periods.size(); ++i) {
            if (m_grid->inputs().periods[i].startTime.left(5) == start)
                return m_grid->slotRect(i).topLeft() + QPointF(150, 10);
        }
        return {};
    }

    // Null when the grid shows no tile for the appointment.
    RdvTile* tileOf(int id)
    {
        for (RdvTile* tile : m_grid->tiles()) {
            if (tile->rdv().id == id)
                return tile;
        }
        return nullptr;
    }

    // The keyboard is placed by index, not by time; -1 tells that no slot starts then.
    qsizetype slotIndex(const QString& start)
    {
        const QList<Period>& slots_ = m_grid->inputs().periods;
        for (qsizetype i = 0; i < slots_.size(); ++i) {
            if (slots_[i].startTime.left(5) == start)
                return i;
        }
        return -1;
    }

    // The keyboard on the slot starting at `start`, then `downs` presses of Down.
    void keyboardAt(const QString& start, int downs = 0)
    {
        // The keyboard begins on the slot itself, with no appointment focused. A tile that starts
        // there is one Down further: "10:00" with one press is on appointment 1.
        m_grid->takeKeyboard(slotIndex(start), std::nullopt);
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(m_grid.get(), Qt::Key_Down);
    }

    // The stored "HH:mm" times and the day of appointment `id`.
    QStringList stored(int id)
    {
        // Cut to five characters, so that a seeded "10:00:00" and a saved "10:00" read alike.
        const Json saved = row("agenda.rdv", id);
        return { text(saved, "date_rdv"), text(saved, "start_time").left(5),
            text(saved, "end_time").left(5) };
    }

    void answerDialog(PeriodRequest request)
    {
        // With this runner no dialog opens: the menu goes straight on with the given request. The
        // lambda holds the request by value because the menu keeps the runner after this function
        // has returned.
        m_grid->periodMenu()->setDialogRunner(
            [request](const PeriodMenu::DialogInputs&) { return givenPeriodAnswer(request); });
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<AgendaFixture>();
        // Setting the state replaces the settings that the fixture made, so the base URL has to be
        // given again beside the day mode and the professional, or the client would lose the
        // server.
        SettingsState2 settings;
        settings.appSettings = AppSettings(AppTheme::dark,
            OrderedTextMap { { "api.baseUrl", QString::fromStdString(server().baseUrl()) },
                { "agenda.mode", "day" }, { "professionalId", "2" } });
        container().appSettingsProvider()->setState(AsyncValue<SettingsState2>::data(settings));
        agenda()->selectedDateProvider()->setState(QDateTime(QDate(2024, 3, 4), QTime(0, 0)));
        testserver::RowStore& store = server().store();
        // Each appointment covers two slots, and 10:30 to 11:00 stays free between them. The drop
        // and keyboard cases use that gap.
        store.insert("agenda.rdv", rdvRow(1, "10:00:00", "10:30:00", 30));
        store.insert("agenda.rdv", rdvRow(3, "11:00:00", "11:30:00", 30));
        // Two types share the name "Pause", one closed to appointments and one open. The menu must
        // list both, the dialog must offer the name once, and "Réunion" is the default.
        store.insert("agenda.type_periode", typeRow(1, "Pause", 1, "#FF0000", 0));
        store.insert("agenda.type_periode", typeRow(2, "Réunion", 0, "#00FF00", 1));
        store.insert("agenda.type_periode", typeRow(3, "Pause", 0, "#0000FF", 0));
        // A saved period from 12:00 to 13:00 that takes no appointments. Its creation date and
        // user are filled in so that the re-type case can see them kept.
        store.insert("agenda.periode",
            Json { { "id", 5 }, { "id_client", 7 }, { "is_deleted", 0 }, { "id_type_periode", 1 },
                { "start_time", "12:00" }, { "end_time", "13:00" }, { "duration", 60 },
                { "note", nullptr }, { "color", "#FF0000" }, { "key", "Pause" }, { "value", "1" },
                { "id_day", 0 }, { "date", "2024-03-04" }, { "id_template", 1 }, { "id_list", 0 },
                { "id_user", 2 }, { "prof_name", "Claire" }, { "is_public", 0 },
                { "create_date", "2024-01-02T03:04:05" }, { "update_date", "2024-01-03T03:04:05" },
                { "userid_create", 99 } });
        store.insert("agenda.day_template",
            { { "id", 1 }, { "id_client", 7 }, { "id_contact", 2 }, { "is_deleted", 0 },
                { "id_day", 0 }, { "day", "2024-03-04" }, { "author", "Claire" },
                { "day_message", "" }, { "color", "#FFFFFF" }, { "key", "08:00" },
                { "value", "18:00" } });
    }

    void cleanup()
    {
        // The grid points into the fixture's container, so it goes first.
        m_grid.reset();
        m_fixture.reset();
    }

    void layout()
    {
        RendezVousGrid* shown = grid();
        // 08:00 to 18:00 in 15-minute slots of 85 pixels.
        QCOMPARE(shown->totalHeight(), 40 * 85.0);
        QCOMPARE(shown->tiles().size(), 2);
        // 10:00 is 8 slots after 08:00, so the top is 8 * 85 = 680; 30 minutes are 2 slots, so the
        // height is 170. One pixel of the column's 300 stays free at the left.
        QCOMPARE(tileOf(1)->geometry(), QRect(1, 680, 299, 170));
        QVERIFY(!tileOf(1)->isOverlapping());
    }

    void emptyDay()
    {
        // With no cells and a default window the grid must still build: its height is 0 and it has
        // no tiles.
        RendezVousGrid empty(
            { DayTemplate(), {}, QString(), 300, 2, AgendaWindow() }, &container());
        QCOMPARE(empty.totalHeight(), 0.0);
        QVERIFY(empty.tiles().isEmpty());
    }

    // Where a drop goes: a slot that takes the appointment, or the whole grid at the pointer's
    // time, and what is saved.
    void drop_data()
    {
        // The columns are the dragged appointment, the slot under the pointer, the state of the
        // drag flag, the road that the grid should choose and the start that should end up stored.
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("over");
        QTest::addColumn<bool>("canDrag");
        QTest::addColumn<int>("road");
        QTest::addColumn<QString>("savedStart"); // empty: nothing saved

        const int slot = int(RendezVousGrid::DropRoad::slot);
        const int whole = int(RendezVousGrid::DropRoad::grid);
        const int none = int(RendezVousGrid::DropRoad::none);
        QTest::newRow("free slot") << 1 << "09:00" << true << slot << "09:00";
        // From 10:45 the 30 minutes run to 11:15, over appointment 3, which starts at 11:00. The
        // slot does not take the drop, but the grid does, and the overlapping time is saved.
        QTest::newRow("a refusing slot passes to the grid")
            << 1 << "10:45" << true << whole << "10:45";
        QTest::newRow("over a tile goes to the grid, overlap or not")
            << 1 << "11:00" << true << whole << "11:00";
        // The road is still chosen without the flag; it is the drop itself that then saves
        // nothing.
        QTest::newRow("the grid without the drag flag moves nothing")
            << 1 << "11:00" << false << whole << "";
        // No appointment 99 is seeded, so the grid does not accept the drag in the first place.
        QTest::newRow("an appointment found nowhere") << 99 << "09:00" << true << none << "";
    }

    void drop()
    {
        QFETCH(int, id);
        QFETCH(QString, over);
        QFETCH(bool, canDrag);
        QFETCH(int, road);
        QFETCH(QString, savedStart);
        grid();
        agenda()->canDragProvider()->setState(canDrag);
        const bool entered = m_grid->dragEntered(id, inSlot(over));
        QCOMPARE(entered, id != 99);
        QCOMPARE(int(m_grid->dropRoad()), road);
        // The holder of the time under the pointer gets the slot's start, not the exact minute of
        // the point.
        if (entered)
            QCOMPARE(agenda()->currentDragStartTimeProvider()->state().value_or(QString()), over);
        m_grid->dropped();
        // A drop ends the drag for the whole agenda: the flag and the time are cleared whether or
        // not something is saved.
        QVERIFY(!agenda()->canDragProvider()->state());
        QVERIFY(!agenda()->currentDragStartTimeProvider()->state());
        if (savedStart.isEmpty()) {
            // There is no event to wait for when nothing should happen, so a request sent by
            // mistake gets 100 ms to arrive before the count is read.
            QTest::qWait(100);
            QCOMPARE(server().callCount("/object/save"), 0);
            QCOMPARE(text(row("agenda.rdv", 1), "start_time"), QStringLiteral("10:00:00"));
            return;
        }
        // The server counts a call when it arrives, before the row is written: wait for the row.
        QTRY_COMPARE(text(row("agenda.rdv", id), "start_time"), savedStart);
        QCOMPARE(server().callCount("/object/save"), 1);
        const Json saved = row("agenda.rdv", id);
        // The move keeps the length of 30 minutes: a start of 09:00 is 540 minutes, so the end is
        // 570, "09:30".
        const int end = Helper::timeToMinutes(savedStart) + 30;
        QCOMPARE(text(saved, "end_time"), Helper::minutesToTime(end));
        QCOMPARE(text(saved, "date_rdv"), QStringLiteral("2024-03-04"));
        // The move changes its times only: keys the row did not have stay without a value.
        for (const char* untouched : { "bill_name", "customer_address", "item_name" })
            QVERIFY2(saved.value(untouched, Json()).is_null(), untouched);
        QCOMPARE(text(saved, "customer_name"), QStringLiteral("Client 1"));
    }

    // A tile of another professional's column is not in the appointment state, which alone
    // saves moves: it can neither be dragged nor resized, and says why.
    void otherProfessionalsTileStaysPut()
    {
        server().store().insert("agenda.rdv", [] {
            Json other = rdvRow(4, "09:00:00", "09:30:00", 30);
            other["id_prof"] = 5;
            return other;
        }());
        RdvNotifier* holder = agenda()->rdvNotifierProvider();
        QTRY_VERIFY(holder->state().hasValue());
        // The selected professional is 2, so the new row of professional 5 is handed to the grid
        // directly.
        gridOf(5, QList<Rdv> { Rdv::fromJson(row("agenda.rdv", 4)) });
        RdvTile* tile = tileOf(4);
        QVERIFY(tile);
        const std::optional<QString> why = tile->whyFixed();
        QVERIFY(why);
        QCOMPARE(tile->tooltipAt(QPointF(tile->width() / 2.0, 30)), *why);
        // The middle of the bar at the tile's foot, where a press would begin a resize if the tile
        // could be changed.
        const QPointF foot = tile->resizeZone().center();
        QCOMPARE(tile->cursorAt(foot), Qt::ForbiddenCursor);

        // A full press, move and release at the foot, given to the tile itself. The move of 200
        // pixels is more than two slots, so a resize that got through would show in the height,
        // which must stay at 170.
        const QMouseEvent press(
            QEvent::MouseButtonPress, foot, foot, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        tile->pressed(press, foot);
        const QMouseEvent release(
            QEvent::MouseButtonRelease, foot, foot, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        tile->moved(QMouseEvent(QEvent::MouseMove, foot + QPointF(0, 200), foot + QPointF(0, 200),
                        Qt::NoButton, Qt::LeftButton, Qt::NoModifier),
            foot + QPointF(0, 200));
        tile->released(release, foot + QPointF(0, 200));
        QCOMPARE(tile->height(), 170);
        bool dragged = false;
        // Takes the place of running the drag and only notes that it was reached; a fixed tile
        // must stop before that.
        tile->setDragRunner([&](QDrag&) {
            dragged = true;
            return Qt::IgnoreAction;
        });
        tile->startDrag(QPoint(5, 5));
        QVERIFY(!dragged);
        // One message from the attempt to resize and one from the attempt to drag, both with the
        // text of whyFixed().
        QCOMPARE(m_fixture->toasts().messages(ToasterColor::orange), (QStringList { *why, *why }));
        QTest::qWait(100);
        QCOMPARE(server().callCount("/object/save"), 0);
        // The selected professional's own tiles still move.
        gridOf(2, std::nullopt);
        // The grid was rebuilt for professional 2, so the tile is looked up anew.
        QVERIFY(!tileOf(1)->whyFixed());
    }

    // The slot that takes the drop is highlighted translucently; the grid paints opaquely, so
    // whatever the screen held there before (the box that follows the pointer) must not show
    // through: the slot reads the same whatever lay under it.
    void acceptingSlotKeepsNoTraceOfWhatLayUnder()
    {
        grid();
        // About 485 pixels high, which is enough: the 09:00 slot has index 4 and spans 340 to 425.
        m_grid->resize(300, static_cast<int>(m_grid->slotRect(0).bottom()) + 400);
        agenda()->canDragProvider()->setState(true);
        QVERIFY(m_grid->dragEntered(1, inSlot(QStringLiteral("09:00"))));
        QVERIFY(m_grid->acceptingSlot());
        const QRect slot = m_grid->slotRect(*m_grid->acceptingSlot()).toRect();
        const auto drawnOver = [this, slot](const QColor& stale) {
            QImage image(m_grid->size(), QImage::Format_RGB32);
            image.fill(stale);
            // Without the DrawWindowBackground flag, render() does not fill the background first,
            // so the stale colour stays wherever the grid's own painting is not opaque.
            m_grid->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image.copy(slot);
        };
        // Magenta and green differ in all three channels, so even a slight transparency would make
        // the two copies unequal.
        QCOMPARE(drawnOver(Qt::magenta), drawnOver(Qt::green));
        m_grid->dragLeft();
    }

    // A move keeps the professional: a drop on another professional's column is refused.
    void dropOnAnotherProfessionalsColumn()
    {
        gridOf(5, QList<Rdv>());
        agenda()->canDragProvider()->setState(true);
        // The drag is accepted, since appointment 1 is known, unlike the unknown id of the drop
        // case. The refusal shows in the road, in the missing highlight and, at the drop, in one
        // message.
        QVERIFY(m_grid->dragEntered(1, inSlot(QStringLiteral("09:00"))));
        QCOMPARE(m_grid->dropRoad(), RendezVousGrid::DropRoad::none);
        QVERIFY(!m_grid->acceptingSlot());
        m_grid->dropped();
        QCOMPARE(m_fixture->toasts().messages(ToasterColor::orange).size(), 1);
        QTest::qWait(100);
        QCOMPARE(server().callCount("/object/save"), 0);
        QCOMPARE(text(row("agenda.rdv", 1), "start_time"), QStringLiteral("10:00:00"));
    }

    // A drag that no grid takes still ends with both holders cleared.
    void abandonedDrag()
    {
        grid();
        RdvTile* tile = tileOf(1);
        bool flaggedDuringDrag = false;
        // The runner plays the part of the drag: it looks at the flag and the carried id while the
        // drag is on, sets a time as a grid under the pointer would, and reports that nobody took
        // the drop.
        tile->setDragRunner([&](QDrag& drag) {
            flaggedDuringDrag = agenda()->canDragProvider()->state()
                && drag.mimeData()->data(RdvTile::mimeType) == "1";
            agenda()->currentDragStartTimeProvider()->setState(QStringLiteral("09:15"));
            return Qt::IgnoreAction;
        });
        tile->startDrag(QPoint(5, 5));
        QVERIFY(flaggedDuringDrag);
        // Both holders must be cleared when startDrag returns, as no grid was there to do it.
        QVERIFY(!agenda()->canDragProvider()->state());
        QVERIFY(!agenda()->currentDragStartTimeProvider()->state());
    }

    void resize()
    {
        grid();
        RdvTile* tile = tileOf(1);
        tile->startResize();
        // However far up the pointer goes, the tile keeps a height of 15 pixels.
        tile->moveResize(-1000);
        QCOMPARE(tile->drawnHeight(), 15.0);
        QCOMPARE(tile->height(), 15);
        // A move adds to the height as it is drawn, not to the height at the start: 15 + 240 =
        // 255, which is 85 more than the first 170. The shared holder keeps that difference from
        // the start under the appointment's id.
        tile->moveResize(240);
        QCOMPARE(container().sidebars()->resizeDeltaManagerProvider()->state().value(1), 85.0);
        QCOMPARE(tile->height(), 170 + 85);
        tile->finishResize();
        // The shared difference is dropped at the end, so that it is not added again to the next
        // resize.
        QVERIFY(container().sidebars()->resizeDeltaManagerProvider()->state().isEmpty());
        // 85 pixels are one slot, so the end goes from 10:30 to 10:45 and the length from 30 to 45
        // minutes.
        QTRY_COMPARE(text(row("agenda.rdv", 1), "end_time"), QStringLiteral("10:45"));
        QCOMPARE(row("agenda.rdv", 1).value("time", 0), 45);
        // Held as "10:00:00", stored as every save stores it.
        QCOMPARE(text(row("agenda.rdv", 1), "start_time"), QStringLiteral("10:00"));
    }

    void resizePastMidnightIsRefused()
    {
        grid();
        RdvTile* tile = tileOf(3);
        tile->startResize();
        // 85 / 15 pixels are one minute, so this is 13 hours, or 4420 pixels. The end would go
        // from 11:30 to 24:30, on the next day.
        tile->moveResize(85.0 / 15 * 13 * 60);
        tile->finishResize();
        QCOMPARE(m_fixture->toasts().messages(ToasterColor::orange).size(), 1);
        QTest::qWait(100);
        QCOMPARE(server().callCount("/object/save"), 0);
    }

    // "Supprimer le Rdv" is the last entry, written in the red of failures, and marks the
    // appointment deleted at once, with no confirmation. A deletion that fails says so, with
    // the server's reason for a refusal.
    void deleteFromTheTileMenu_data()
    {
        // Status 200 sets no failure. The refusal carries the server's own reason at the end of
        // the notice; the 500 gets a general text with its status.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("notice");
        QTest::newRow("deleted") << 200 << QString();
        QTest::newRow("refused with a reason")
            << 403 << "Erreur: Le rendez-vous n'a pas pu être supprimé! Rendez-vous verrouillé";
        QTest::newRow("server error") << 500
                                      << "Erreur: Le rendez-vous n'a pas pu être supprimé! Le "
                                         "serveur a rencontré une erreur (500).";
    }
    void deleteFromTheTileMenu()
    {
        QFETCH(int, status);
        QFETCH(QString, notice);
        grid();
        // The reason has to reach the notice, so the 403 needs a whole reply body with a
        // "message"; for the 500 the status is enough.
        if (status == 403)
            server().replyNext("/object/save",
                { 403,
                    R"({"type":"save","success":false,"message":"Rendez-vous verrouillé","data":null})" });
        else if (status != 200)
            server().failNext("/object/save", status);
        // The caller owns the menu. It is never shown: the entry is triggered directly.
        std::unique_ptr<QMenu> menu(tileOf(1)->buildMenu());
        auto* remove = qobject_cast<ColouredMenuAction*>(menu->actions().last());
        QVERIFY(remove);
        QCOMPARE(remove->text(), QStringLiteral("Supprimer le Rdv"));
        QCOMPARE(remove->colour(), QColor(0xE5, 0x39, 0x35));
        remove->trigger();
        if (status == 200) {
            // This delete is a save of the appointment with its mark set, so the row stays in the
            // store and can still be read here.
            QTRY_COMPARE(row("agenda.rdv", 1).value("is_deleted", 0), 1);
            return;
        }
        QTRY_COMPARE(m_fixture->toasts().messages(ToasterColor::red), QStringList { notice });
        // After a failure the stored row must be as it was, not marked.
        QCOMPARE(row("agenda.rdv", 1).value("is_deleted", 0), 0);
    }

    // Up and Down walk the slots and the tiles in time order: a tile comes right after the slot
    // where it begins. Enter opens the appointment under the keyboard, on its tile or on a slot
    // that it covers, and a new one on a free slot; the menu keys open the tile's menu.
    void keysOnTilesAndSlots_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("downs");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("focusedRdv"); // 0: a bare slot
        QTest::addColumn<QString>("opens"); // "rdv <id>", "new <HH:mm>" or "menu <id>"

        const int none = Qt::NoModifier;
        // From 09:45 the first Down reaches the slot 10:00 and the second the tile that begins
        // there. From 10:00 two presses pass the tile and reach the slot 10:15, which appointment
        // 1 covers: no tile has the keyboard, yet Enter opens it.
        QTest::newRow("Enter on a tile")
            << "09:45" << 2 << int(Qt::Key_Return) << none << 1 << "rdv 1";
        QTest::newRow("Enter on a slot under a tile")
            << "10:00" << 2 << int(Qt::Key_Enter) << none << 0 << "rdv 1";
        QTest::newRow("Enter on a free slot")
            << "10:45" << 0 << int(Qt::Key_Return) << none << 0 << "new 10:45";
        // 10:30, then 10:45, then 11:00, then the tile of appointment 3.
        QTest::newRow("the walk goes on past the tile")
            << "10:30" << 3 << int(Qt::Key_Return) << none << 3 << "rdv 3";
        QTest::newRow("menu key on a tile")
            << "11:00" << 1 << int(Qt::Key_Menu) << none << 3 << "menu 3";
        QTest::newRow("Shift+F10 on a tile")
            << "10:00" << 1 << int(Qt::Key_F10) << int(Qt::ShiftModifier) << 1 << "menu 1";
    }

    void keysOnTilesAndSlots()
    {
        QFETCH(QString, start);
        QFETCH(int, downs);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, focusedRdv);
        QFETCH(QString, opens);
        grid();
        keyboardAt(start, downs);
        QCOMPARE(m_grid->focusedRdv().value_or(0), focusedRdv);
        QSignalSpy asked(m_grid.get(), &RendezVousGrid::openAppointmentRequested);
        QString menuFirst;
        // Queued before the key is sent: if the menu runs its own event loop, the key call returns
        // only once the menu is closed, and this timer is what closes it. In the rows without a
        // menu it finds no popup and does nothing.
        QTimer::singleShot(0, this, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                menuFirst = menu->actions().value(1)->text();
                menu->close();
            }
        });
        QTest::keyClick(m_grid.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTest::qWait(20);
        const QStringList want = opens.split(QLatin1Char(' '));
        if (want[0] == QLatin1String("menu")) {
            QCOMPARE(menuFirst, QStringLiteral("Modifier le Rdv"));
            // Opening and closing the menu leaves the keyboard on the same tile.
            QCOMPARE(m_grid->focusedRdv().value_or(0), want[1].toInt());
            QCOMPARE(asked.count(), 0);
            return;
        }
        QCOMPARE(asked.count(), 1);
        // The second argument is the appointment to open; without a value, a new one is asked for
        // at the time given in the first.
        const auto rdv = asked.first().at(1).value<std::optional<Rdv>>();
        if (want[0] == QLatin1String("rdv")) {
            QVERIFY(rdv);
            QCOMPARE(rdv->id.value_or(0), want[1].toInt());
        } else {
            QVERIFY(!rdv);
            QCOMPARE(asked.first().first().toDateTime().time().toString("HH:mm"), want[1]);
        }
    }

    // Alt with the arrows moves or resizes the focused appointment by the grid's step, or moves
    // it a day, saved as a drag or a resize is.
    void keyboardMovesAndResizes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("saved"); // day, start, end

        const int alt = Qt::AltModifier;
        const int altShift = Qt::AltModifier | Qt::ShiftModifier;
        // All rows start from appointment 1, 10:00 to 10:30. Alt with Up or Down shifts both ends
        // by one 15-minute slot, Shift added changes the end alone, and Left or Right changes the
        // day and keeps the times.
        QTest::newRow("a step later")
            << int(Qt::Key_Down) << alt << QStringList { "2024-03-04", "10:15", "10:45" };
        QTest::newRow("a step earlier")
            << int(Qt::Key_Up) << alt << QStringList { "2024-03-04", "09:45", "10:15" };
        QTest::newRow("ends a step later")
            << int(Qt::Key_Down) << altShift << QStringList { "2024-03-04", "10:00", "10:45" };
        QTest::newRow("ends a step earlier")
            << int(Qt::Key_Up) << altShift << QStringList { "2024-03-04", "10:00", "10:15" };
        QTest::newRow("the next day")
            << int(Qt::Key_Right) << alt << QStringList { "2024-03-05", "10:00", "10:30" };
        QTest::newRow("the day before")
            << int(Qt::Key_Left) << alt << QStringList { "2024-03-03", "10:00", "10:30" };
    }

    void keyboardMovesAndResizes()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QStringList, saved);
        grid();
        // One Down from the slot 10:00 puts the keyboard on the tile, which the Alt keys act on.
        keyboardAt(QStringLiteral("10:00"), 1);
        QCOMPARE(m_grid->focusedRdv(), std::optional<int>(1));
        QTest::keyClick(m_grid.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(stored(1), saved);
        // One key makes one save, with no extra request for the day or for the length.
        QCOMPARE(server().callCount("/object/save"), 1);
        // The keyboard stays with the appointment after the move, also when it went to another
        // day, so a second key would act on the same one.
        QCOMPARE(m_grid->focusedRdv(), std::optional<int>(1));
        QVERIFY(m_fixture->toasts().messages(ToasterColor::orange).isEmpty());
    }

    // What the pointer may not do, the keyboard may not either: another professional's
    // appointment stays put and says why.
    void keyboardRefusesWhatTheDragRefuses()
    {
        server().store().insert("agenda.rdv", [] {
            Json other = rdvRow(4, "09:00:00", "09:30:00", 30);
            other["id_prof"] = 5;
            return other;
        }());
        RdvNotifier* holder = agenda()->rdvNotifierProvider();
        QTRY_VERIFY(holder->state().hasValue());
        // As for the pointer, the row of professional 5 is given to the grid directly, since the
        // selected professional is 2.
        gridOf(5, QList<Rdv> { Rdv::fromJson(row("agenda.rdv", 4)) });
        keyboardAt(QStringLiteral("09:00"), 1);
        QCOMPARE(m_grid->focusedRdv(), std::optional<int>(4));
        const QString why = tileOf(4)->whyFixed().value_or(QString());
        // Without this check the comparison below could pass with three empty messages.
        QVERIFY(!why.isEmpty());
        QTest::keyClick(m_grid.get(), Qt::Key_Down, Qt::AltModifier);
        QTest::keyClick(m_grid.get(), Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
        QTest::keyClick(m_grid.get(), Qt::Key_Right, Qt::AltModifier);
        // One message for each refused key: the move by a step, the resize and the move to another
        // day.
        QCOMPARE(m_fixture->toasts().messages(ToasterColor::orange), QStringList(3, why));
        QTest::qWait(100);
        QCOMPARE(server().callCount("/object/save"), 0);
        QCOMPARE(stored(4), (QStringList { "2024-03-04", "09:00", "09:30" }));
    }

    // The focused tile wears a mark that stands out at 3:1 or more from what the tile shows
    // without it, all round the tile.
    void focusedTileIsMarked()
    {
        grid();
        // The grid is shown at its full height and made the active window, because keyboard focus
        // needs an active window.
        m_grid->resize(m_grid->sizeHint());
        m_grid->show();
        m_grid->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_grid.get()));
        // The first picture is taken with the keyboard already in the grid, on the slot, so that
        // the change between the two comes from moving it onto the tile.
        keyboardAt(QStringLiteral("10:00"));
        const QRect place = tileOf(1)->geometry();
        const QImage plain = m_grid->grab(place).toImage();
        QTest::keyClick(m_grid.get(), Qt::Key_Down);
        QCOMPARE(m_grid->focusedRdv(), std::optional<int>(1));
        const QImage marked = m_grid->grab(place).toImage();
        // Relative luminance as WCAG defines it: each sRGB channel is made linear and then
        // weighted, green the most.
        const auto luminance = [](QColor colour) {
            const auto channel = [](double value) {
                return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
                + 0.0722 * channel(colour.blueF());
        };
        // The WCAG contrast ratio of the same pixel with and without the mark: equal colours give
        // 1, black against white gives 1.05 / 0.05 = 21.
        const auto contrast = [&](QPoint at) {
            const double a = luminance(plain.pixelColor(at));
            const double b = luminance(marked.pixelColor(at));
            return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
        };
        // Across the ring, some pixel differs by 3:1 at every point of the tile's edges.
        const auto across = [&](QPoint edge, QPoint inward) {
            double best = 0;
            // Looks at the edge pixel and the four behind it and keeps the best ratio, so the mark
            // need not start on the outermost pixel nor fill the whole depth.
            for (int depth = 0; depth < 5; ++depth)
                best = std::max(best, contrast(edge + inward * depth));
            return best;
        };
        const int w = place.width();
        const int h = place.height();
        // Samples every 7 pixels along the top and the bottom and leaves out 6 pixels at each
        // corner; the loop below does the same for the two sides.
        for (int x = 6; x < w - 6; x += 7) {
            QVERIFY2(across({ x, 0 }, { 0, 1 }) >= 3, qPrintable(QString::number(x)));
            QVERIFY2(across({ x, h - 1 }, { 0, -1 }) >= 3, qPrintable(QString::number(x)));
        }
        for (int y = 6; y < h - 6; y += 7) {
            QVERIFY2(across({ 0, y }, { 1, 0 }) >= 3, qPrintable(QString::number(y)));
            QVERIFY2(across({ w - 1, y }, { -1, 0 }) >= 3, qPrintable(QString::number(y)));
        }
    }

    // A press on a tile that moves off before the 2-second hold moves nothing, says how to move
    // the appointment, and leaves the grid without a mark: it looks as it did before the press.
    void dragBeforeTheHoldMovesNothingAndSaysHow()
    {
        grid();
        m_grid->resize(m_grid->sizeHint());
        m_grid->show();
        m_grid->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_grid.get()));
        // As it looks before the keyboard or the pointer has come to it.
        m_grid->clearFocus();
        // The whole grid is kept as a picture, so a highlight or a focus mark left anywhere shows
        // up in the comparison at the end.
        const QImage before = m_grid->grab().toImage();
        const QStringList storedBefore = stored(1);
        const QPointF onTile = tileOf(1)->geometry().topLeft() + QPointF(150, 60);
        const QPointF free = inSlot(QStringLiteral("14:00"));
        const auto send = [this](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
            QMouseEvent event(
                type, at, m_grid->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(m_grid.get(), &event);
        };
        // The events follow each other without a wait, so the release comes long before the hold
        // is over. The first move stays on the tile, at 60 + 40 = 100 of its 170 pixels; the
        // second is over the free 14:00 slot.
        send(QEvent::MouseButtonPress, onTile, Qt::LeftButton);
        send(QEvent::MouseMove, onTile + QPointF(0, 40), Qt::LeftButton);
        send(QEvent::MouseMove, free, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, free, Qt::NoButton);

        QCOMPARE(
            m_fixture->toasts().messages(ToasterColor::blue), QStringList { RdvTile::holdHint() });
        QVERIFY(!agenda()->canDragProvider()->state());
        // The press must not leave the keyboard on the tile either.
        QCOMPARE(m_grid->focusedRdv(), std::nullopt);
        QCOMPARE(m_grid->grab().toImage(), before);
        QCOMPARE(stored(1), storedBefore);
    }

    // A right press on a tile stays with the tile (its own menu), never reaching the grid's
    // period menu under it.
    void rightPressStaysOnTheTile()
    {
        grid();
        const QPointF onTile = tileOf(1)->geometry().topLeft() + QPointF(20, 30);
        bool periodMenuOpened = false;
        // Should a popup open after all, this notes it and closes it, so that the case fails at
        // its last check and does not hang.
        QTimer::singleShot(0, this, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                periodMenuOpened = true;
                popup->close();
            }
        });
        QMouseEvent press(QEvent::MouseButtonPress, onTile, m_grid->mapToGlobal(onTile),
            Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        // A new event starts out accepted. It is ignored first, so that the acceptance checked
        // below can only come from the handling of the press.
        press.ignore();
        QApplication::sendEvent(m_grid.get(), &press);
        QVERIFY(press.isAccepted());
        QTest::qWait(10);
        QVERIFY(!periodMenuOpened);
    }

    // The grid hands the pointer to the tile under it: the foot's bar shows the resize pointer,
    // and a press there, a move and the release resize the appointment, even when the pointer
    // leaves the tile on the way.
    void resizeWithThePointer()
    {
        grid();
        RdvTile* tile = tileOf(1);
        // The resize zone is in the tile's own coordinates; adding the tile's corner turns it into
        // a point of the grid, to which the events are sent.
        const QPointF bar = tile->geometry().topLeft() + tile->resizeZone().center();
        auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
            QMouseEvent event(
                type, at, m_grid->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(m_grid.get(), &event);
        };
        // A move without a button is a mere hover: it changes the pointer's shape and resizes
        // nothing.
        send(QEvent::MouseMove, bar, Qt::NoButton);
        QCOMPARE(m_grid->cursor().shape(), Qt::SizeVerCursor);
        send(QEvent::MouseButtonPress, bar, Qt::LeftButton);
        // 85 pixels down are one slot: the tile grows during the move, and the release saves 10:45
        // as the new end.
        send(QEvent::MouseMove, bar + QPointF(0, 85), Qt::LeftButton);
        QCOMPARE(tile->height(), 170 + 85);
        send(QEvent::MouseButtonRelease, bar + QPointF(0, 85), Qt::NoButton);
        QTRY_COMPARE(text(row("agenda.rdv", 1), "end_time"), QStringLiteral("10:45"));
    }

    // Over the customer's name the tile underlines it; when the pointer leaves the grid the
    // tile is drawn as before. A press whose release the grid never saw (a drag took it) does
    // not keep the pointer for its tile.
    void hoverUnderlinesTheName()
    {
        grid();
        RdvTile* tile = tileOf(1);
        auto drawn = [&] { return m_grid->grab(tile->geometry()).toImage(); };
        const QImage plain = drawn();
        const QPointF other = tileOf(3)->geometry().topLeft() + QPointF(10, 60);
        // A press on appointment 3 that gets no release, as when a drag has taken the pointer.
        QMouseEvent press(QEvent::MouseButtonPress, other, m_grid->mapToGlobal(other),
            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_grid.get(), &press);
        const QPointF name = tile->geometry().topLeft() + QPointF(10, 28);
        // No button is held in this move, which tells the grid that the earlier press is over; the
        // hover must go to appointment 1, not to the tile pressed before.
        QMouseEvent move(QEvent::MouseMove, name, m_grid->mapToGlobal(name), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_grid.get(), &move);
        QVERIFY(drawn() != plain);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(m_grid.get(), &leave);
        // Compared pixel by pixel: leaving must remove the underline and change nothing else on
        // the tile.
        QCOMPARE(drawn(), plain);
    }

    // A saved period closed to appointments tells why under the pointer; open slots say nothing.
    void closedPeriodTooltip()
    {
        grid();
        m_grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
        // Widgets get their tooltips through this event, so the case sends it directly and does
        // not wait for the pointer to rest.
        QHelpEvent closed(QEvent::ToolTip, inSlot("12:00").toPoint(),
            m_grid->mapToGlobal(inSlot("12:00").toPoint()));
        QApplication::sendEvent(m_grid.get(), &closed);
        // The first line is the period's start and end joined by a colon.
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("12:00:13:00\nRdv not allowed!"));
        QHelpEvent open(QEvent::ToolTip, inSlot("09:00").toPoint(),
            m_grid->mapToGlobal(inSlot("09:00").toPoint()));
        QApplication::sendEvent(m_grid.get(), &open);
        // The tooltip of the closed period is still up when this event comes, so the open slot
        // must also take it away. Qt hides a tooltip with a delay, hence the polling.
        QTRY_VERIFY(QToolTip::text().isEmpty());
    }

    void periodMenu_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QStringList>("labels");
        // The part that both menus share: an entry without a label, the heading, then every type,
        // with both that are named "Pause".
        const QStringList types { "", "Périodes", "Pause", "Réunion", "Pause" };
        QTest::newRow("generated working slot")
            << "09:00" << QStringList { "Créer un Rendez-vous" } + types;
        QTest::newRow("saved period closed to booking") << "12:00"
                                                        << QStringList { "Modifier la période" }
                + types + QStringList { "Supprimer la période" };
        QTest::newRow("generated slot outside the hours") << "closed" << QStringList {};
    }

    void periodMenu()
    {
        QFETCH(QString, slot);
        grid();
        Period period = slotAt(slot);
        // "closed" is no time, so slotAt gave a default Period. Id 0 makes it a generated slot and
        // the value "1" closes it to appointments; such a slot has no entries at all.
        if (slot == QLatin1String("closed")) {
            period.id = 0;
            period.value = QStringLiteral("1");
        }
        QStringList labels;
        for (const PeriodMenu::Entry& entry : m_grid->periodMenu()->entries(period))
            labels << entry.label;
        QTEST(labels, "labels");
    }

    void planOnAGeneratedSlot()
    {
        grid();
        // The request asks for 45 minutes from 14:00 on three days. With the seeded period that
        // makes four rows, the new ones on 4, 5 and 6 March.
        answerDialog({ QDateTime(QDate(2024, 3, 4), QTime(14, 0)), 45, QStringLiteral("Note"), 2,
            QStringLiteral("Claire"), QStringLiteral("Réunion"), 3 });
        m_grid->periodMenu()->choose(slotAt(QStringLiteral("14:00")), QStringLiteral("Réunion"));
        QTRY_COMPARE(periods().size(), size_t(4));
        // The three days go out as one list, not as three requests.
        QCOMPARE(server().callCount("/objects/save"), 1);
        QStringList dates;
        for (const Json& period : periods()) {
            // Period 5 is the seeded one and is not part of the plan.
            if (period.value("id", 0) == 5)
                continue;
            dates << text(period, "date");
            QCOMPARE(text(period, "start_time"), QStringLiteral("14:00"));
            QCOMPARE(text(period, "end_time"), QStringLiteral("14:45"));
            QCOMPARE(period.value("duration", 0), 45);
            // The name, the type's id and the colour come from the "Réunion" type; the value "0"
            // goes with its `disable_rdv` of 0, so these periods stay open to appointments.
            QCOMPARE(text(period, "key"), QStringLiteral("Réunion"));
            QCOMPARE(period.value("id_type_periode", 0), 2);
            QCOMPARE(text(period, "value"), QStringLiteral("0"));
            QCOMPARE(text(period, "color"), QStringLiteral("#00FF00"));
            QCOMPARE(period.value("id_user", 0), 2);
            QCOMPARE(period.value("id_template", 0), 1);
        }
        QCOMPARE(dates, (QStringList { "2024-03-04", "2024-03-05", "2024-03-06" }));
        // The spinner is hidden only after the save has ended, so its state is polled too.
        QTRY_VERIFY(!container().spinnerNotifierProvider()->state().visible);
    }

    // Re-typing a saved period updates its row and keeps its creation; the following days are
    // new rows.
    void retypeASavedPeriod()
    {
        grid();
        // Two days are asked for: the first updates row 5 on 4 March and the second adds a row on
        // 5 March, so the store goes from one period to two.
        answerDialog({ QDateTime(QDate(2024, 3, 4), QTime(12, 0)), 60, QString(), 2,
            QStringLiteral("Claire"), QStringLiteral("Inconnu"), 2 });
        m_grid->periodMenu()->choose(slotAt(QStringLiteral("12:00")), QStringLiteral("Inconnu"));
        QTRY_COMPARE(periods().size(), size_t(2));
        const Json updated = row("agenda.periode", 5);
        // No type of that name: the default type, the name kept.
        QCOMPARE(text(updated, "key"), QStringLiteral("Inconnu"));
        QCOMPARE(updated.value("id_type_periode", 0), 2);
        QCOMPARE(text(updated, "date"), QStringLiteral("2024-03-04"));
        // The user and the date of creation are those of the seed, not those of this save.
        QCOMPARE(updated.value("userid_create", 0), 99);
        QVERIFY(text(updated, "create_date").startsWith("2024-01-02T03:04:05"));
        for (const Json& period : periods()) {
            if (period.value("id", 0) != 5)
                QCOMPARE(text(period, "date"), QStringLiteral("2024-03-05"));
        }
    }

    void noTypeAndNoDefault()
    {
        // Puts a "Réunion" without the default mark in the place of type 2. It comes before
        // grid(), so that the types are loaded with no default among them.
        server().store().insert("agenda.type_periode", typeRow(2, "Réunion", 0, "#00FF00", 0));
        grid();
        answerDialog({ QDateTime(QDate(2024, 3, 4), QTime(14, 0)), 15, QString(), 0,
            QStringLiteral("Tous"), QStringLiteral("Inconnu"), 1 });
        m_grid->periodMenu()->choose(slotAt(QStringLiteral("14:00")), QStringLiteral("Inconnu"));
        // Not polled: with neither a matching type nor a default, the error must be out and the
        // spinner hidden by the time choose() returns.
        QCOMPARE(m_fixture->toasts().messages(ToasterColor::red).size(), 1);
        QVERIFY(!container().spinnerNotifierProvider()->state().visible);
        QTest::qWait(100);
        QCOMPARE(server().callCount("/objects/save"), 0);
    }

    void cancelledDialogSavesNothing()
    {
        grid();
        // No value is how the runner reports a cancelled dialog; nothing may be sent and no
        // spinner may stay.
        m_grid->periodMenu()->setDialogRunner(
            [](const PeriodMenu::DialogInputs&) { return givenPeriodAnswer(std::nullopt); });
        m_grid->periodMenu()->choose(slotAt(QStringLiteral("14:00")), QStringLiteral("Pause"));
        QTest::qWait(100);
        QCOMPARE(server().callCount("/objects/save"), 0);
        QVERIFY(!container().spinnerNotifierProvider()->state().visible);
    }

    // The period dialog itself, answered through the environment: what it is accepted with is
    // planned; a grid gone while its dialog is open plans nothing.
    void periodDialogIsAwaited()
    {
        grid();
        ScriptedDialogOpener& opener = m_fixture->env().dialogOpener();
        // The script runs on the real dialog when it opens: it fills in the note and accepts, and
        // the other fields keep what the dialog proposed.
        opener.whenOpens<PeriodSettingsDialog>([](PeriodSettingsDialog* dialog) {
            dialog->noteField()->setPlainText(QStringLiteral("Déjeuner"));
            dialog->accept();
        });
        m_grid->periodMenu()->choose(slotAt(QStringLiteral("14:00")), QStringLiteral("Pause"));
        QTRY_COMPARE(periods().size(), size_t(2));
        QCOMPARE(server().callCount("/objects/save"), 1);
        // The new period is the last of the list, behind the seeded one.
        const Json planned = periods().back();
        QCOMPARE(text(planned, "start_time"), QStringLiteral("14:00"));
        QCOMPARE(text(planned, "key"), QStringLiteral("Pause"));
        QCOMPARE(text(planned, "note"), QStringLiteral("Déjeuner"));
        QTRY_VERIFY(!container().spinnerNotifierProvider()->state().visible);

        // Destroys the grid, and with it the owner of the waiting menu, while the dialog is open.
        // What follows the wait must notice this and stop: the count stays at the one save made
        // above.
        opener.whenOpens<PeriodSettingsDialog>([this](PeriodSettingsDialog*) { m_grid.reset(); });
        m_grid->periodMenu()->choose(slotAt(QStringLiteral("14:00")), QStringLiteral("Pause"));
        QTRY_VERIFY(!m_grid);
        QTest::qWait(100);
        QCOMPARE(server().callCount("/objects/save"), 1);
        QVERIFY(!container().spinnerNotifierProvider()->state().visible);
    }

    void deleteASavedPeriod()
    {
        grid();
        // Here choose() gets the name of a command, where the plan cases pass the name of a type.
        m_grid->periodMenu()->choose(
            slotAt(QStringLiteral("12:00")), QStringLiteral("delete_period"));
        // Unlike the tile's delete, which only marks the appointment, the period is gone from the
        // list.
        QTRY_VERIFY(periods().empty());
    }

    // "Créer un Rendez-vous" asks the grid's owner for a new appointment on the slot, for the
    // grid's column.
    void createFromThePeriodMenu()
    {
        grid();
        QSignalSpy asked(m_grid.get(), &RendezVousGrid::openAppointmentRequested);
        m_grid->periodMenu()->choose(slotAt(QStringLiteral("14:00")), QStringLiteral("create_rdv"));
        QCOMPARE(asked.count(), 1);
        // The arguments are the slot's day and time, no appointment, an empty text and the
        // professional of the column, 2. The menu only asks: it saves nothing itself.
        QCOMPARE(asked.first().at(0).toDateTime(), QDateTime(QDate(2024, 3, 4), QTime(14, 0)));
        QVERIFY(!asked.first().at(1).value<std::optional<Rdv>>());
        QCOMPARE(asked.first().at(2).toString(), QString());
        QCOMPARE(asked.first().at(3).value<std::optional<int>>(), std::optional<int>(2));
        QCOMPARE(server().callCount("/objects/save"), 0);
    }

    void periodDialog()
    {
        grid();
        Period slot = slotAt(QStringLiteral("14:00"));
        slot.duration = 15;
        // The slot is a generated one, so the title speaks of adding a period; the second dialog,
        // on the saved 12:00 period, speaks of changing it.
        PeriodSettingsDialog dialog(15, QStringLiteral("Pause"), slot,
            QDateTime(QDate(2024, 3, 4), QTime(14, 0)), &container());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Ajouter une nouvelle période"));
        // The two types named "Pause" appear as one name. No professional is seeded, so "Tous" is
        // the only choice.
        QCOMPARE(dialog.periodNames(), (QStringList { "Pause", "Réunion" }));
        QCOMPARE(dialog.professionalNames(), (QStringList { "Tous" }));
        // The length changes by 15 minutes and does not go below 15: the first minus leaves it as
        // it is, plus gives 30 and minus returns to 15.
        dialog.durationMinus()->click();
        QCOMPARE(dialog.durationMinutes(), 15);
        dialog.durationPlus()->click();
        QCOMPARE(dialog.durationMinutes(), 30);
        dialog.durationMinus()->click();
        QCOMPARE(dialog.durationMinutes(), 15);
        // The count starts at one day, where minus is disabled; one plus makes it 2 and enables
        // the button.
        QVERIFY(!dialog.repeatMinus()->isEnabled());
        dialog.repeatPlus()->click();
        QVERIFY(dialog.repeatMinus()->isEnabled());
        QCOMPARE(dialog.repeatCount(), 2);
        dialog.typeBox()->setCurrentText(QStringLiteral("Réunion"));
        dialog.noteField()->setPlainText(QStringLiteral("  Pause déjeuner \n"));
        // The note comes back without the spaces and the line break around it, and "Tous" gives
        // the professional id 0.
        const PeriodRequest result = dialog.result();
        QCOMPARE(result.durationMinutes, 15);
        QCOMPARE(result.repeatCount, 2);
        QCOMPARE(result.periodName, QStringLiteral("Réunion"));
        QCOMPARE(result.note, QStringLiteral("Pause déjeuner"));
        QCOMPARE(result.idProf, 0);
        QCOMPARE(result.profName, QStringLiteral("Tous"));

        PeriodSettingsDialog saved(15, QStringLiteral("Pause"), slotAt(QStringLiteral("12:00")),
            QDateTime(QDate(2024, 3, 4), QTime(12, 0)), &container());
        QCOMPARE(saved.windowTitle(), QStringLiteral("Modifier la période"));
    }
};

AUMIRA_TEST(TestAgendaGrid)
#include "tst_agenda_grid.moc"
