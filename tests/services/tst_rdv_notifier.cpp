/*
 * Drives the agenda's appointment holder and month holder against a scripted HTTP server and
 * checks the three things a user depends on: the requests sent, the state shown and the toasts
 * raised. A test changes the settings, the date or the token, scripts the next reply for a path,
 * starts an operation and then reads call counts, holder state and recorded toasts. The holder
 * starts loading when it is first asked for, so a reply meant for the first load has to be
 * scripted before that, and one meant for a later request only after the first load has ended. The
 * server's rows, the container and the toasts live in one fixture that is built anew for each test
 * and each data row.
 */
#include "agenda_fixture.h"
#include "outcome.h"
#include "test_registry.h"

#include "data/models/period.h"
#include "data/models/user.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/month_agenda_notifier.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/selected_professional_id_notifier.h"
#include "data/providers/session_lock.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/spinner_notifier.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using testserver::Json;

namespace {
// The request of week mode for professional 2 of client 7: 2024-03-04 is a Monday and 2024-03-08
// the Friday after it. These paths are used both to count calls and to script replies, so they
// must match the request character for character.
constexpr const char* mondayToFriday
    = "/agenda/client/7/prof/2/day1/2024-03-04/day2/2024-03-08/rdvs";
// The request of day mode, where the range starts and ends on the same day.
constexpr const char* monday = "/agenda/client/7/prof/2/day1/2024-03-04/day2/2024-03-04/rdvs";
// A refused token is told in the words of every other screen, never as the technical text.

Json rdvRow(int id, const char* day, const char* start, const char* end)
{
    return Json { { "id", id }, { "id_client", 7 }, { "is_deleted", 0 }, { "date_rdv", day },
        { "start_time", start }, { "end_time", end }, { "time", 30 }, { "id_prof", 2 },
        { "status_rdv", "Confirmé" } };
}

// Id 0 stands for a period still to be saved, as in the save and batch cases; id 1 is the one
// stored in init(), and the delete case sends that id in its path.
Json notifierPeriodRow(int id, const char* day)
{
    return Json { { "id", id }, { "id_client", 7 }, { "is_deleted", 0 }, { "id_type_periode", 1 },
        { "start_time", "12:00" }, { "end_time", "13:00" }, { "duration", 60 }, { "note", nullptr },
        { "color", "#CCCCCC" }, { "key", "Pause" }, { "value", "1" }, { "id_day", 1 },
        { "date", day }, { "id_template", 0 }, { "id_list", 0 }, { "id_user", 2 },
        { "prof_name", "Claire Dubois" }, { "is_public", 0 } };
}

// Keeps the order of the reply, so a comparison with { 1, 2 } checks the sorting as well as the
// content. An appointment without an id becomes -1 and shows up as a plain mismatch.
QList<int> replyIds(const AgendaRdvsResponse& reply)
{
    QList<int> out;
    for (const Rdv& rdv : reply.lstRdv)
        out.append(rdv.id.value_or(-1));
    return out;
}

// The text of what `task` threw, none when it ended normally.
template<typename T> std::optional<QString> failureOf(QCoro::Task<T> task)
{
    // The value of the task is dropped; only the way it ended matters. An exception that does not
    // derive from std::exception is not turned into text and leaves this function.
    try {
        awaitTask(std::move(task));
    } catch (const std::exception& error) {
        return exceptionText(error);
    }
    return std::nullopt;
}

enum class Operation { load, save, batch, remove, move };
// How the server answers the operation under test: refused is an HTTP 200 whose body says
// `success` false, serverError a 500 and expired a 401. ok scripts nothing and leaves the answer
// to the server's own store.
enum class Reply { ok, refused, serverError, expired };
} // namespace

// QTest::addColumn and QFETCH need both enums as metatypes. The macro specialises a Qt template,
// so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Reply)

// The appointment and month holders of the agenda against the test server: what is loaded for the
// selection, the success and failure roads of every operation (toasts, reloads, logoff), the
// checks of a move, and the month holder's resets.
class TestRdvNotifier : public QObject
{
    Q_OBJECT

private:
    // Owns the server, the container and the toast recorder. It exists only between init() and
    // cleanup(), which Qt Test runs around each data row too, so no stored row, toast or call
    // count passes from one case to the next.
    std::unique_ptr<AgendaFixture> m_fixture;

    // The agenda's own toasts: not the notice of a preference that the sign-out saves and this
    // fixture's server refuses.
    qsizetype agendaToasts() const
    {
        // Counts toasts of every colour except those that begin with the preference notice. One
        // such notice and one red agenda toast give 1; the notice alone gives 0.
        qsizetype count = 0;
        for (const ToastRecorder::Toast& toast : m_fixture->toasts().toasts())
            count += toast.message.startsWith(QStringLiteral("Préférences non enregistrées.")) ? 0
                                                                                               : 1;
        return count;
    }

    testserver::TestServer& server() { return m_fixture->server(); }
    AppContainer& container() { return m_fixture->container(); }
    AgendaProviders* agenda() { return container().agenda(); }

    // Replaces the settings as a whole instead of changing single keys, which is why the server's
    // address is given again on each call: without it the container would lose its way to the test
    // server.
    void setSettings(const QString& mode, const QString& professional)
    {
        SettingsState2 settings;
        settings.appSettings = AppSettings(AppTheme::dark,
            OrderedTextMap { { "api.baseUrl", QString::fromStdString(server().baseUrl()) },
                { "agenda.mode", mode }, { "professionalId", professional } });
        container().appSettingsProvider()->setState(AsyncValue<SettingsState2>::data(settings));
    }

    // The appointment holder once its first load has ended.
    RdvNotifier* loadedHolder()
    {
        RdvNotifier* holder = agenda()->rdvNotifierProvider();
        // QTRY_VERIFY contains a bare `return;` for the failing case, which does not compile in a
        // function that returns a pointer, hence the lambda without a result. After a timeout the
        // failure is recorded and the holder is still returned. A load that ended in an error
        // passes here as well, so callers check hasValue() themselves.
        [&] { QTRY_VERIFY(!holder->state().isLoading()); }();
        return holder;
    }

    bool signedIn() { return container().authTokenProvider()->state().has_value(); }

private slots:
    void init()
    {
        // Settings, date and rows are all in place before a test first asks for the appointment
        // holder, so its first load already sees professional 2, Monday 4 March and the stored
        // rows.
        m_fixture = std::make_unique<AgendaFixture>();
        setSettings(QStringLiteral("Day"), QStringLiteral("2"));
        agenda()->selectedDateProvider()->setState(QDateTime(QDate(2024, 3, 4), QTime(0, 0)));
        testserver::RowStore& store = server().store();
        // Appointment 1 lies on Monday and 2 on Wednesday of the same week. Day mode on the 4th
        // therefore shows { 1 }, day mode on the 6th { 2 } and the week { 1, 2 }, which lets the
        // ids alone tell which range was loaded.
        store.insert("agenda.rdv", rdvRow(1, "2024-03-04", "10:00:00", "10:30:00"));
        store.insert("agenda.rdv", rdvRow(2, "2024-03-06", "09:00:00", "09:30:00"));
        store.insert("agenda.periode", notifierPeriodRow(1, "2024-03-05"));
        store.insert("agenda.day_template",
            { { "id", 1 }, { "id_client", 7 }, { "id_contact", 2 }, { "is_deleted", 0 },
                { "id_day", 0 }, { "day", "2024-03-04" }, { "author", "Claire" },
                { "day_message", "Réunion à 14h" }, { "color", "#ABCDEF" }, { "key", "08:00" },
                { "value", "12:00" } });
    }

    // Destroys the container and the server together, and with them the holders a test has used;
    // no pointer to a holder may be kept in a member.
    void cleanup() { m_fixture.reset(); }

    // The week of the selected day and the day holders of its Monday; the day mode loads the
    // day alone; a new token alone loads nothing.
    void loadsTheSelectedRangeAndItsDayHolders()
    {
        // The selected day is Wednesday the 6th, yet the request runs from Monday the 4th to
        // Friday the 8th. The colour and the message below come from the template row of the 4th,
        // so the day holders follow the first day of the range and not the selected day.
        setSettings(QStringLiteral("week"), QStringLiteral("2"));
        agenda()->selectedDateProvider()->setState(QDateTime(QDate(2024, 3, 6), QTime(0, 0)));
        RdvNotifier* holder = loadedHolder();
        QVERIFY(holder->state().hasValue());
        QCOMPARE(server().callCount(mondayToFriday), 1);
        QCOMPARE(replyIds(holder->state().value()), (QList<int> { 1, 2 }));
        QCOMPARE(agenda()->dayTemplateProvider()->state().color, QStringLiteral("#ABCDEF"));
        QCOMPARE(agenda()->messageDuJourProvider()->state(), QStringLiteral("Réunion à 14h"));
        QCOMPARE(agenda()->dayTypeProvider()->state().name, QStringLiteral("Normale"));

        // The spy is created after the first load, so it sees only what the new token causes. The
        // short wait runs the event loop, without which a load that was merely queued would go
        // unnoticed.
        QSignalSpy changes(holder, &NotifierBase::changed);
        m_fixture->signIn(7);
        QTest::qWait(20);
        QCOMPARE(changes.count(), 0);

        // The date is still the 6th, so only appointment 2 remains. No template row exists for
        // that day, and the day holders have to fall back to white and "No Message" instead of
        // keeping Monday's values.
        setSettings(QStringLiteral("day"), QStringLiteral("2"));
        QTRY_VERIFY(holder->state().hasValue());
        QCOMPARE(replyIds(holder->state().value()), (QList<int> { 2 }));
        QCOMPARE(holder->lastReply()->lstRdv.size(), 1);
        QCOMPARE(agenda()->dayTemplateProvider()->state().color, QStringLiteral("#FFFFFF"));
        QCOMPARE(agenda()->messageDuJourProvider()->state(), QStringLiteral("No Message"));
    }

    // With users in the reference data, the agenda shows the first professional, loaded under
    // that professional's contact id.
    void professionalFromTheReferenceData()
    {
        // Only user 12 carries this role. User 11 comes first in the store but has no roles, so
        // taking simply the first user would give contact 20 instead of 21.
        const Json professional = Json::array({ { { "id", 1 }, { "name", "Professionnel" } } });
        server().store().insert("person.user",
            { { "id", 11 }, { "id_client", 7 }, { "key", "accueil" }, { "id_contact", 20 },
                { "is_deleted", 0 } });
        server().store().insert("person.user",
            { { "id", 12 }, { "id_client", 7 }, { "key", "cdubois" }, { "id_contact", 21 },
                { "is_deleted", 0 }, { "lstRoles", professional } });
        // An empty professional in the settings leaves the choice to the reference data.
        setSettings(QStringLiteral("day"), QString());
        // The signed-in receptionist, who is no professional.
        User receptionist;
        receptionist.id = 11;
        receptionist.idContact = 20;
        container().userProvider()->setState(receptionist);
        RdvNotifier* holder = agenda()->rdvNotifierProvider();
        // The reference data arrive asynchronously, so the choice is waited for. The expected 21
        // is the contact id of user 12, not the user id, and the same number has to appear in the
        // request path below.
        QTRY_COMPARE(agenda()->selectedProfessionalIdProvider()->state(), 21);
        QTRY_VERIFY(holder->state().hasValue());
        QTRY_COMPARE(
            server().callCount("/agenda/client/7/prof/21/day1/2024-03-04/day2/2024-03-04/rdvs"), 1);
    }

    void operationRoads_data()
    {
        // Each row names an operation and a reply, then the expected outcome: the toast and its
        // colour, whether the holder enters the loading state once, and whether the window is
        // locked.
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("toastKind"); // -1: no toast
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("reloads");
        QTest::addColumn<bool>("logsOff");

        // The colours are stored as int so that the same column can also hold -1 for the rows
        // without a toast.
        const int green = int(ToasterColor::green);
        const int red = int(ToasterColor::red);
        const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
        row("save") << Operation::save << Reply::ok << green << "object mis à jour avec succès."
                    << true << false;
        row("save refused") << Operation::save << Reply::refused << red
                            << "Erreur: L'object n'a pas pu être sauvegardé!" << true << false;
        // A server error adds its own sentence with the status to the text of a refused save.
        // Toasts are compared as a whole, so both parts and the space between them count.
        row("save 500") << Operation::save << Reply::serverError << red
                        << "Erreur: L'object n'a pas pu être sauvegardé! Le serveur a rencontré "
                           "une erreur (500)."
                        << true << false;
        row("save 401") << Operation::save << Reply::expired << -1 << QString() << false << true;
        row("batch") << Operation::batch << Reply::ok << green
                     << "2 éléments enregistrés avec succès." << true << false;
        // Unlike a refused single save, delete or move, a refused batch does not reload.
        row("batch refused") << Operation::batch << Reply::refused << red
                             << "Erreur lors de la sauvegarde groupée." << false << false;
        row("batch 401") << Operation::batch << Reply::expired << -1 << QString() << false << true;
        row("delete") << Operation::remove << Reply::ok << green << "Object supprimé avec succès."
                      << true << false;
        row("delete refused") << Operation::remove << Reply::refused << red
                              << "Erreur: L'object n'a pas pu être supprimé!" << true << false;
        row("delete 401") << Operation::remove << Reply::expired << -1 << QString() << false
                          << true;
        row("move") << Operation::move << Reply::ok << green
                    << "Rendez-vous mis à jour avec succès." << true << false;
        row("move refused") << Operation::move << Reply::refused << red
                            << "Erreur: Le RDV n'a pas pu être sauvegardé. La position a été "
                               "réinitialisée."
                            << true << false;
        row("move 401") << Operation::move << Reply::expired << -1 << QString() << false << true;
        // For the load rows the one expected loading state is the invalidation itself. A failed
        // load is told through the holder's error state, not through a toast.
        row("load 500") << Operation::load << Reply::serverError << -1 << QString() << true
                        << false;
        row("load 401") << Operation::load << Reply::expired << -1 << QString() << true << true;
    }

    // What the user sees and what follows for each operation and each kind of reply: a reply
    // that says `success` false takes the failure road, a 401 locks the window on every road
    // (the lock says that the session has expired: no red notice).
    void operationRoads()
    {
        QFETCH(Operation, operation);
        QFETCH(Reply, reply);
        QFETCH(int, toastKind);
        QFETCH(QString, toast);
        QFETCH(bool, reloads);
        QFETCH(bool, logsOff);

        // A QPointer becomes null if the holder is destroyed, which is what the check after the
        // logoff relies on. The first load ends here, before a failure is scripted; otherwise it
        // would use up the reply meant for the operation.
        QPointer<RdvNotifier> holder = loadedHolder();
        QVERIFY(holder->state().hasValue());
        m_fixture->toasts().clear();
        int loads = 0;
        std::optional<QString> loadError;
        // Context object of the connection. The lambda writes to locals by reference, and since
        // `watching` is declared after them it is destroyed first, which ends the connection
        // before they go.
        QObject watching;
        connect(holder, &NotifierBase::changed, &watching, [&] {
            loads += holder->state().isLoading() ? 1 : 0;
            if (holder->state().hasError())
                loadError = holder->state().error();
        });
        // Set by hand so that the later check for false proves that the operation itself clears
        // the flag.
        container().isLoadingProvider()->setState(true);

        // A save and a move post to the same path. The remove path ends in 1, the id of the period
        // passed to deleteObject below.
        const std::string path = operation == Operation::load ? monday
            : operation == Operation::batch                   ? "/objects/save"
            : operation == Operation::remove                  ? "/object/agenda.periode/id/1"
                                                              : "/object/save";
        // The refusal comes with status 200, so it can be recognised only by `success` in the
        // body.
        if (reply == Reply::refused)
            server().replyNext(
                path, { 200, R"({"type":"save","success":false,"message":"refusé","data":null})" });
        else if (reply != Reply::ok)
            server().failNext(path, reply == Reply::expired ? 401 : 500);
        // The first load has already called the Monday path, so the load rows start from 1 and
        // have to end at 2, while the paths of the other operations start from 0.
        const int callsBefore = server().callCount(path);

        switch (operation) {
        case Operation::load:
            holder->invalidate();
            // Watched through the signal: a logoff drops the holder soon after.
            QTRY_VERIFY(loadError);
            QVERIFY(loadError->contains(reply == Reply::expired ? "401" : "500"));
            break;
        case Operation::save:
            // The caller learns the outcome.
            QCOMPARE(awaitTask(holder->saveObject(
                         Period::fromJson(notifierPeriodRow(0, "2024-03-04")), WriteKey::oneOff())),
                reply == Reply::ok);
            break;
        // Two periods go out in one request, which gives the "2" in the success toast and a single
        // call to the batch path.
        case Operation::batch:
            awaitTask(
                holder->saveObjects({ Period::fromJson(notifierPeriodRow(0, "2024-03-04")),
                                        Period::fromJson(notifierPeriodRow(0, "2024-03-05")) },
                    WriteKey::oneOff()));
            break;
        case Operation::remove:
            awaitTask(holder->deleteObject(
                Period::fromJson(notifierPeriodRow(1, "2024-03-05")), WriteKey::oneOff()));
            break;
        // The arguments are date, end, start and id, with the end before the start: appointment 1
        // goes to 2024-03-05 from 11:00 to 11:30.
        case Operation::move: {
            const AgendaRdvsResponse shown
                = awaitTask(holder->updateRdvPosition(QStringLiteral("2024-03-05"),
                    QStringLiteral("11:30:00"), QStringLiteral("11:00:00"), 1));
            // The reply from before the save is shown until the reload arrives.
            QCOMPARE(replyIds(shown), (QList<int> { 1 }));
            QCOMPARE(shown.lstRdv.front().dateRdv, QStringLiteral("2024-03-04"));
            QCOMPARE(container().spinnerNotifierProvider()->state().visible, false);
            break;
        }
        }

        // Exactly one request more, whatever the reply: a refused or failed operation is not sent
        // again on its own.
        QCOMPARE(server().callCount(path), callsBefore + 1);
        if (toastKind < 0)
            QCOMPARE(agendaToasts(), 0);
        else
            QCOMPARE(m_fixture->toasts().messages(static_cast<ToasterColor>(toastKind)),
                QStringList { toast });
        // Counts the change signals sent while the holder was loading, so a second, superfluous
        // reload would give 2 and fail.
        QCOMPARE(loads, reloads ? 1 : 0);
        QCOMPARE(signedIn(), !logsOff);
        // A move and a load are left out here; the move case looks at the spinner instead.
        if (operation != Operation::move && operation != Operation::load)
            QCOMPARE(container().isLoadingProvider()->state(), false);
        if (logsOff) {
            // The agenda waits behind the lock for the same user's return; a load that the
            // refusal ended is made again then.
            QVERIFY(container().sessionLock()->isLocked());
            // Pending events get a turn before the pointer is checked, so that a holder removed by
            // one of them is noticed.
            QCoreApplication::processEvents();
            QVERIFY(holder);
            container().sessionLock()->release();
            m_fixture->signIn(7);
            // After the return of the same user the container hands out the very same holder, so
            // views bound to it stay valid. Only the load rows then wait for a value, because
            // their data were lost to the 401.
            QCOMPARE(agenda()->rdvNotifierProvider(), holder.data());
            if (operation == Operation::load)
                QTRY_VERIFY(holder->state().hasValue());
        }
    }

    void moveChecks_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("endTime");
        QTest::addColumn<QString>("startTime");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("warning");

        // As in updateRdvPosition, the end time comes before the start time in these rows, while
        // the warning names the start first. Here 09:00 as the end lies before 10:00 as the start.
        QTest::newRow("end before start")
            << "2024-03-05"
            << "09:00:00"
            << "10:00:00" << 1
            << "Problème avec l'horaire Début: 10:00:00 à Fin: 09:00:00! Recommencer";
        // An appointment of zero length is stopped like a reversed one, and times without seconds
        // are accepted and shown as given.
        QTest::newRow("end at start") << "2024-03-05"
                                      << "10:00"
                                      << "10:00" << 1
                                      << "Problème avec l'horaire Début: 10:00 à Fin: 10:00! "
                                         "Recommencer";
        // Appointment 1 is stored as 10:00:00 to 10:30:00. With 59 seconds added to both times it
        // is still the same slot, because only hours and minutes count for the comparison.
        QTest::newRow("same slot, other seconds")
            << "2024-03-04"
            << "10:30:59"
            << "10:00:59" << 1 << "Le rendez-vous n'a pas été déplacé!";
        // An id that is not in the loaded reply ends the move without a warning.
        QTest::newRow("unknown id") << "2024-03-05"
                                    << "11:30:00"
                                    << "11:00:00" << 99 << QString();
    }

    // A move that the checks stop sends nothing, reloads nothing and leaves the reply.
    void moveChecks()
    {
        QFETCH(QString, date);
        QFETCH(QString, endTime);
        QFETCH(QString, startTime);
        QFETCH(int, id);
        QFETCH(QString, warning);

        RdvNotifier* holder = loadedHolder();
        m_fixture->toasts().clear();
        // No change signal at all may come, so the holder does not even pass through the loading
        // state.
        QSignalSpy changes(holder, &NotifierBase::changed);
        const AgendaRdvsResponse shown
            = awaitTask(holder->updateRdvPosition(date, endTime, startTime, id));
        QCOMPARE(replyIds(shown), (QList<int> { 1 }));
        QCOMPARE(server().callCount("/object/save"), 0);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(m_fixture->toasts().messages(ToasterColor::orange),
            warning.isEmpty() ? QStringList() : QStringList { warning });
        // The total is checked besides the orange messages, so that a toast of another colour
        // cannot slip through.
        QCOMPARE(m_fixture->toasts().toasts().size(), warning.isEmpty() ? 0 : 1);
    }

    // A move waits for the running load and is refused with that load's error.
    void moveAfterAFailedLoad()
    {
        // Scripted before the holder is asked for, because that request already starts the load
        // that has to fail. The move is then called while this load is still running.
        server().failNext(monday, 500);
        RdvNotifier* holder = agenda()->rdvNotifierProvider();
        const auto moved = awaitOutcome(holder->updateRdvPosition(QStringLiteral("2024-03-05"),
            QStringLiteral("11:30:00"), QStringLiteral("11:00:00"), 1));
        QVERIFY(holder->state().hasError());
        QCOMPARE(moved.error, holder->state().error());
        QCOMPARE(server().callCount("/object/save"), 0);
        QVERIFY(signedIn());
    }

    // A failed save whose reload fails too ends with the reload's error and no red toast.
    void failedSaveWhoseReloadFails()
    {
        RdvNotifier* holder = loadedHolder();
        m_fixture->toasts().clear();
        // Both failures are scripted after the first load. The save takes the first one, the
        // reload that follows it takes the second, and the task then throws the error of the
        // reload. With a working reload the same failed save ends in a red toast, as the "save
        // 500" row shows.
        server().failNext("/object/save", 500);
        server().failNext(monday, 500);
        const std::optional<QString> failure = failureOf(holder->saveObject(
            Period::fromJson(notifierPeriodRow(0, "2024-03-04")), WriteKey::oneOff()));
        QVERIFY(failure);
        QCOMPARE(*failure, holder->state().error());
        QVERIFY(failure->contains(QStringLiteral("500")));
        QCOMPARE(m_fixture->toasts().toasts().size(), 0);
    }

    // Nothing is asked with a session that has ended: a load in flight at sign-out is dropped
    // with its holder, and a holder built once the user has signed out (a view going away asks
    // for it) sends nothing and shows no error; the next sign-in loads it.
    void signedOutHolderWaitsForTheNextSignIn()
    {
        loadedHolder();
        const int before = server().callCount(monday);
        // Keeps the reply back for 300 ms, so that the sign-out below falls between the request
        // and its answer.
        server().delayNext(monday, std::chrono::milliseconds(300));
        agenda()->rdvNotifierProvider()->invalidate();
        QTRY_COMPARE(server().callCount(monday), before + 1);
        container().authNotifierProvider()->logoff();
        // The spy and the cleared toasts come after the logoff, so that its own token change and
        // notices are not counted.
        QSignalSpy tokenChanges(container().authTokenProvider(), &NotifierBase::changed);
        m_fixture->toasts().clear();
        QPointer<RdvNotifier> holder = agenda()->rdvNotifierProvider();
        // 600 ms is longer than the delay of 300 ms, so the late reply has had time to arrive and
        // do harm: an error, a toast or a changed token would be seen below.
        QTest::qWait(600);
        QVERIFY(holder);
        QCOMPARE(server().callCount(monday), before + 1);
        QVERIFY(!holder->state().hasError());
        QCOMPARE(agendaToasts(), 0);
        QCOMPARE(tokenChanges.count(), 0);

        m_fixture->signIn();
        QTRY_VERIFY(holder && holder->state().hasValue());
        // One request from the load that was dropped and one from the new sign-in. The second has
        // to carry an authorization header.
        QCOMPARE(server().callCount(monday), before + 2);
        QVERIFY(server().lastCall(monday)->authorization.has_value());
    }

    void emptyBatchDoesNothing()
    {
        RdvNotifier* holder = loadedHolder();
        m_fixture->toasts().clear();
        awaitTask(holder->saveObjects({}, WriteKey::oneOff()));
        QCOMPARE(server().callCount("/objects/save"), 0);
        QCOMPARE(m_fixture->toasts().toasts().size(), 0);
        QCOMPARE(container().spinnerNotifierProvider()->state().visible, false);
    }

    // The month holder: a fetch, its failure (no toast, no logoff), its resets on a new
    // professional after a fetch and on a new token, and no fetch without a token.
    void monthHolder()
    {
        MonthAgendaNotifier* month = agenda()->monthAgendaProvider();
        QVERIFY(month->state().isLoading());
        QSignalSpy replaced(month, &MonthAgendaNotifier::replaced);
        // Before the first fetch there is nothing to throw away, so a change of professional is
        // not announced. The setting then goes back to 2, the professional the fetch below
        // expects.
        setSettings(QStringLiteral("day"), QStringLiteral("3"));
        QCOMPARE(replaced.count(), 0); // no fetch yet
        setSettings(QStringLiteral("day"), QStringLiteral("2"));

        awaitTask(month->fetchMonthData(QDate(2024, 3, 1)));
        QVERIFY(month->state().hasValue());
        QCOMPARE(server().callCount("/agenda/client/7/prof/2/day1/2024-03-01/month"), 1);
        // Both appointments stored in init() fall in March 2024, on different days.
        QCOMPARE(month->state().value().lstCountedRdvs.size(), 2);

        // The reset has happened by the time setSettings returns: it is checked at once, without
        // waiting.
        setSettings(QStringLiteral("day"), QStringLiteral("3"));
        QCOMPARE(replaced.count(), 1);
        QVERIFY(month->state().isLoading());

        m_fixture->toasts().clear();
        // A 401 ends here as an error state only, whereas in the appointment holder the same
        // status locks the window.
        server().failNext("/agenda/client/7/prof/3/day1/2024-03-01/month", 401);
        awaitTask(month->fetchMonthData(QDate(2024, 3, 1)));
        QVERIFY(month->state().hasError());
        QCOMPARE(m_fixture->toasts().toasts().size(), 0);
        QVERIFY(signedIn());

        container().authNotifierProvider()->setState(QStringLiteral("renewed-token"));
        QCOMPARE(replaced.count(), 2);
        QVERIFY(month->state().isLoading());

        // Signed out (a locked window), nothing is asked: the next sign-in resets it.
        container().authNotifierProvider()->setState(std::nullopt);
        // The count is taken after the token was removed, so the comparison concerns only the
        // fetch that follows. The holder has to stay in loading and not turn to an error.
        const int asked = server().callCount("/agenda/client/7/prof/3/day1/2024-03-01/month");
        awaitTask(month->fetchMonthData(QDate(2024, 3, 1)));
        QCOMPARE(server().callCount("/agenda/client/7/prof/3/day1/2024-03-01/month"), asked);
        QVERIFY(month->state().isLoading());
    }
};

// A class with Q_OBJECT defined in a .cpp file needs its generated moc code included in that same
// file, after the class; without the include below the test does not link.
AUMIRA_TEST(TestRdvNotifier)
#include "tst_rdv_notifier.moc"
