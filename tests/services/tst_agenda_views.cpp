#include "agenda_fixture.h"
#include "await_task.h"
#include "test_registry.h"

#include "data/models/rdv.h"
#include "data/models/response.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/calendar_navigator.h"
#include "data/providers/draft_texts.h"
#include "data/providers/month_agenda_notifier.h"
#include "data/providers/multi_day_notifier.h"
#include "data/providers/multi_day_templates.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/right_sidebar_collapsed.h"
#include "data/providers/selected_professional_id_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/sidebar_providers.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/spinner_notifier.h"
#include "data/providers/unsaved_work_list.h"
#include "data/providers/view_mode.h"
#include "data/services/agenda_api_service.h"
#include "presentation/kit/elided_label.h"
#include "presentation/kit/wrap_row.h"
#include "presentation/widgets/agenda/agenda_calendar.h"
#include "presentation/widgets/agenda/agenda_day_footer.h"
#include "presentation/widgets/agenda/agenda_day_header.h"
#include "presentation/widgets/agenda/agenda_day_title.h"
#include "presentation/widgets/agenda/agenda_day_view.h"
#include "presentation/widgets/agenda/agenda_step_button.h"
#include "presentation/widgets/agenda/agenda_week_view.h"
#include "presentation/widgets/agenda/day_column.h"
#include "presentation/widgets/agenda/month_days_grid.h"
#include "presentation/widgets/agenda/rdv_tile.h"
#include "presentation/widgets/agenda/rendez_vous_grid.h"
#include "presentation/widgets/agenda_area.h"
#include "presentation/widgets/left_sidebar_content.h"
#include "utils/helper.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

using testserver::Json;

namespace {

Json dayRow(int id, const char* date, const char* message)
{
    return Json { { "id", id }, { "id_client", 7 }, { "id_contact", 2 }, { "is_deleted", 0 },
        { "id_day", 1 }, { "day", date }, { "author", "claire" }, { "day_message", message },
        { "color", "#FFFFFF" }, { "key", "08:00" }, { "value", "18:00" } };
}

Json rdvRow(int id, const char* date, const char* start, const char* end, const char* room)
{
    return Json { { "id", id }, { "id_client", 7 }, { "is_deleted", 0 }, { "date_rdv", date },
        { "start_time", start }, { "end_time", end }, { "time", 30 }, { "id_prof", 2 },
        { "customer_name", "Client" }, { "local", room } };
}

Json userRow(int id, const char* login, int role)
{
    return Json { { "id", id }, { "id_client", 7 }, { "is_deleted", 0 }, { "key", login },
        { "value", std::string(login) + "@demo.local" }, { "id_contact", id },
        { "roles", Json::array({ role }) }, { "active", 1 } };
}

Json roomRow(int id, const char* name, int bookable)
{
    return Json { { "id", id }, { "id_client", 7 }, { "is_deleted", 0 }, { "name", name },
        { "color", "#00897B" }, { "id_site", 1 }, { "is_rdv", bookable } };
}

// A text key of a stored row; empty when absent or not a text.
QString viewText(const Json& row, const char* key)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_string()
        ? QString::fromStdString(found->get<std::string>())
        : QString();
}

// Whether `button` can be brought wholly into view inside `top`: no widget between them cuts it,
// except a scroll area whose bars reach the whole of its content.
bool agendaButtonWithinReach(const QWidget* button, const QWidget* top)
{
    QRect shown(QPoint(0, 0), button->size());
    for (const QWidget* widget = button; widget != top; widget = widget->parentWidget()) {
        const QWidget* parent = widget->parentWidget();
        const QRect inParent = shown.translated(widget->pos());
        const auto* area
            = parent ? qobject_cast<const QScrollArea*>(parent->parentWidget()) : nullptr;
        if (area && area->widget() == widget) {
            // Scrolled content: reachable when it lies inside the content and the bars reach
            // the content's far edges.
            const QScrollBar* across = area->horizontalScrollBar();
            const QScrollBar* down = area->verticalScrollBar();
            const bool wide = widget->width() <= parent->width()
                || (across->isVisible() && widget->width() <= parent->width() + across->maximum());
            const bool tall = widget->height() <= parent->height()
                || (down->isVisible() && widget->height() <= parent->height() + down->maximum());
            if (!wide || !tall || !widget->rect().contains(shown))
                return false;
            shown = QRect(QPoint(0, 0), shown.size()).intersected(parent->rect());
            if (shown.size() != button->size())
                return false;
            continue;
        }
        if (!parent || !parent->rect().contains(inParent))
            return false;
        shown = inParent;
    }
    return true;
}

// Who the server names as the writer of `row`: the last writer of an update, else the author.
int writerOf(const Json& row)
{
    for (const char* key : { "userid_update", "userid_create" }) {
        const auto found = row.find(key);
        if (found != row.end() && found->is_number_integer())
            return found->get<int>();
    }
    return 0;
}

} // namespace

// The week and room views on the test server's agenda: their columns, the header's choice of
// the professional, the saves of the day message and of the day type, and the day titles.
class TestAgendaViews : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AgendaFixture> m_fixture;
    std::unique_ptr<AgendaWeekView> m_view;

    testserver::TestServer& server() { return m_fixture->server(); }
    AppContainer& container() { return m_fixture->container(); }
    AgendaProviders* agenda() { return container().agenda(); }

    void setMode(const char* mode, const char* columns = nullptr, bool searchOpen = false)
    {
        OrderedTextMap values { { "api.baseUrl", QString::fromStdString(server().baseUrl()) },
            { "agenda.mode", mode }, { "professionalId", "2" } };
        if (searchOpen)
            values.insert(QStringLiteral("searchViewOpen"), QStringLiteral("true"));
        if (columns)
            values.insert(QStringLiteral("multiDayProfessionalIds"), QString::fromUtf8(columns));
        SettingsState2 settings;
        settings.appSettings = AppSettings(AppTheme::dark, values);
        container().appSettingsProvider()->setState(AsyncValue<SettingsState2>::data(settings));
    }

    // The stored day of `date`, of professional `contact` when one is given.
    Json dayStored(const char* date, int contact = 0)
    {
        for (const Json& row : server().store().list("agenda.day_template", 7, {}, std::nullopt)) {
            if (viewText(row, "day") == QLatin1String(date)
                && (contact == 0 || row.value("id_contact", 0) == contact))
                return row;
        }
        return nullptr;
    }

    Json rdvStored(int id)
    {
        for (const Json& row : server().store().list("agenda.rdv", 7, {}, std::nullopt)) {
            if (row.value("id", 0) == id)
                return row;
        }
        return nullptr;
    }

    // The view of the reply loaded now, with the reference data loaded.
    AgendaWeekView* view()
    {
        ReferenceDataNotifier* reference = container().records()->referenceDataNotifierProvider();
        RdvNotifier* rdvs = agenda()->rdvNotifierProvider();
        [&] {
            QTRY_VERIFY(reference->state().bundle.has_value());
            QTRY_VERIFY(rdvs->state().hasValue());
        }();
        m_view = std::make_unique<AgendaWeekView>(rdvs->state().value(), &container());
        m_view->resize(1400, 900);
        return m_view.get();
    }

    std::unique_ptr<AgendaDayView> m_dayView;

    QString setting(const char* key)
    {
        return container().appSettingsProvider()->getSetting<QString>(QString::fromUtf8(key), "");
    }

    // The day view once its columns' days have arrived.
    AgendaDayView* dayView()
    {
        ReferenceDataNotifier* reference = container().records()->referenceDataNotifierProvider();
        RdvNotifier* rdvs = agenda()->rdvNotifierProvider();
        [&] {
            QTRY_VERIFY(reference->state().bundle.has_value());
            QTRY_VERIFY(rdvs->state().hasValue());
        }();
        m_dayView = std::make_unique<AgendaDayView>(
            DayTemplate(), rdvs->state().value().defaultTypePeriod, QString(), &container());
        m_dayView->resize(1400, 900);
        [&] { QTRY_COMPARE(m_dayView->shows(), AgendaDayView::Shows::columns); }();
        return m_dayView.get();
    }

    static QString dayPath(int professional, const char* day)
    {
        return QStringLiteral("/agenda/client/7/prof/%1/day1/%2/day2/%2/rdvs")
            .arg(professional)
            .arg(QString::fromUtf8(day));
    }

    // Every agenda load of the week of 2024-03-04 that the server has seen: the days one by one
    // and the whole week, of any of the fixture's professionals or of "Tous".
    int agendaLoads()
    {
        int loads = 0;
        for (int professional = 0; professional <= 3; ++professional) {
            loads += server().callCount(
                QStringLiteral("/agenda/client/7/prof/%1/day1/2024-03-04/day2/2024-03-08/rdvs")
                    .arg(professional)
                    .toStdString());
            for (const char* day :
                { "2024-03-04", "2024-03-05", "2024-03-06", "2024-03-07", "2024-03-08" })
                loads += server().callCount(dayPath(professional, day).toStdString());
        }
        return loads;
    }

    // The tile of appointment `id` in the day view's column `column`.
    static RdvTile* dayTile(AgendaDayView* view, qsizetype column, int id)
    {
        if (!view || column >= view->columns().size())
            return nullptr;
        for (RdvTile* tile : view->columns()[column]->grid()->tiles()) {
            if (tile->rdv().id == id)
                return tile;
        }
        return nullptr;
    }

    // Shows `view` at 900 pixels, grows it to 1,400 and checks that the columns are built for
    // the new width within the resize and not again afterwards; `shown` counts what they show,
    // the same before and after.
    template<typename View, typename Count>
    static void checkGrowBuildsAtOnce(View* view, const Count& shown)
    {
        view->resize(900, 700);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QTRY_VERIFY(shown() > 0);
        QTest::qWait(50);
        const qsizetype expected = shown();
        const double narrow = view->columnWidth();
        view->resize(1400, 700);
        const double wide = view->columnWidth();
        QVERIFY(wide > narrow);
        const QPointer<QWidget> content = view->scrollArea()->widget();
        QCOMPARE(shown(), expected);
        QTest::qWait(50);
        QCOMPARE(view->scrollArea()->widget(), content.data());
        QCOMPARE(view->columnWidth(), wide);
        QCOMPARE(shown(), expected);
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<AgendaFixture>();
        testserver::RowStore& store = server().store();
        store.insert("security.role",
            { { "id", 1 }, { "id_client", 0 }, { "name", "Admin" }, { "rights", Json::array() } });
        store.insert("security.role",
            { { "id", 2 }, { "id_client", 0 }, { "name", "Professionnel" },
                { "rights", Json::array() } });
        store.insert("person.user", userRow(1, "admin", 1));
        store.insert("person.user", userRow(2, "claire", 2));
        store.insert("person.user", userRow(3, "marc", 2));
        store.insert("location.local", roomRow(1, "Salle 1", 1));
        store.insert("location.local", roomRow(2, "Stock", 0));
        store.insert("location.local", roomRow(3, "Salle 2", 1));
        store.insert("agenda.day",
            { { "id", 1 }, { "id_client", 7 }, { "is_deleted", 0 }, { "name", "Journée" },
                { "color", "#FFFFFF" }, { "key", "08:00" }, { "value", "18:00" },
                { "is_default", 1 } });
        store.insert("agenda.day",
            { { "id", 2 }, { "id_client", 7 }, { "is_deleted", 0 }, { "name", "Garde" },
                { "color", "#FF9800" }, { "key", "07:00" }, { "value", "19:00" },
                { "is_default", 0 } });
        store.insert("agenda.day_template", dayRow(1, "2024-03-04", "Lundi"));
        store.insert("agenda.day_template", dayRow(2, "2024-03-05", ""));
        store.insert("agenda.day_template", dayRow(3, "2024-03-06", "Mercredi"));
        store.insert("agenda.rdv", rdvRow(1, "2024-03-04", "09:00", "09:30", "Salle 1"));
        store.insert("agenda.rdv", rdvRow(2, "2024-03-06", "10:00", "10:30", "Salle 2"));
        store.insert("agenda.rdv", rdvRow(3, "2024-03-06", "10:00", "10:30", "Salle 1"));
        Helper::setConnectedUser(
            User::fromJson(Json { { "id", 1 }, { "id_client", 7 }, { "key", "admin" },
                { "lstRoles", Json::array({ { { "id", 1 }, { "name", "Admin" } } }) } }));
        container().userProvider()->setState(Helper::connectedUser());
        setMode("week");
        agenda()->selectedDateProvider()->setState(QDateTime(QDate(2024, 3, 6), QTime(0, 0)));
        agenda()->focusedDateProvider()->setState(QDateTime(QDate(2024, 3, 6), QTime(0, 0)));
    }

    void cleanup()
    {
        m_view.reset();
        m_dayView.reset();
        m_fixture.reset();
    }

    // One column per day of the reply (the week has three stored days), each with its own
    // appointments, under one ruler and one title per day.
    void weekColumns()
    {
        AgendaWeekView* shown = view();
        QCOMPARE(shown->columnCount(), 5);
        QCOMPARE(shown->grids().size(), 3);
        QCOMPARE(shown->grids()[0]->inputs().dayTemplate.day, QStringLiteral("2024-03-04"));
        QCOMPARE(shown->grids()[0]->shownRdvs().size(), 1);
        QCOMPARE(shown->grids()[2]->shownRdvs().size(), 2);
        QVERIFY(shown->ruler());
        QCOMPARE(shown->header()->titles()->days().size(), 3);
        QVERIFY(!shown->emptyMessage());
    }

    // One column per bookable room, each keeping its room's appointments; none bookable: a
    // message and no column.
    void roomColumns()
    {
        setMode("room");
        AgendaWeekView* shown = view();
        QCOMPARE(shown->columnCount(), 2);
        QCOMPARE(shown->grids().size(), 2);
        QCOMPARE(shown->grids()[1]->inputs().roomName, QStringLiteral("Salle 2"));
        QCOMPARE(shown->grids()[1]->tiles().size(), 1);
        QCOMPARE(shown->grids()[1]->tiles().first()->rdv().id.value_or(-1), 2);

        server().store().insert("location.local", roomRow(1, "Salle 1", 0));
        server().store().insert("location.local", roomRow(3, "Salle 2", 0));
        awaitTask(container().records()->referenceDataNotifierProvider()->refresh());
        m_view.reset();
        shown = view();
        QCOMPARE(shown->columnCount(), 0);
        QVERIFY(shown->grids().isEmpty());
        QVERIFY(shown->emptyMessage());
    }

    // The day titles of a reply wider than the window (the room view still holding the week's
    // days, each as wide as all its rooms) never widen the window: the columns' width comes
    // from the window's, so the two would grow each other without end.
    void titlesNeverWidenTheWindow()
    {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        AgendaWeekView* shown = view();
        column->addWidget(m_view.release());
        window.resize(1200, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // As wide as the room view's titles of three days of three rooms in that window.
        AgendaDayTitle* titles = shown->header()->titles();
        QCOMPARE(titles->days().size(), 3);
        titles->setColumnWidth(1200);
        QVERIFY(titles->sizeHint().width() > 3 * 1200);
        QCoreApplication::sendPostedEvents();
        QVERIFY2(window.minimumSizeHint().width() <= 1200,
            qPrintable(QString::number(window.minimumSizeHint().width())));
        QCOMPARE(window.width(), 1200);
    }

    // Choosing a professional moves the agenda to that professional and to the focused day and
    // stores the choice; the rights stay those of the signed-in user.
    void chooseProfessional()
    {
        AgendaDayHeader* header = view()->header();
        QComboBox* list = header->professionals();
        QCOMPARE(list->count(), 3); // claire, marc, Tous
        QCOMPARE(list->currentText(), QStringLiteral("claire"));
        agenda()->focusedDateProvider()->setState(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        header->chooseProfessional(1);
        QCOMPARE(agenda()->selectedProfessionalIdProvider()->state(), 3);
        QCOMPARE(agenda()->professionalNameProvider()->state(), QStringLiteral("marc"));
        QCOMPARE(agenda()->selectedDateProvider()->state().date(), QDate(2024, 3, 5));
        QCOMPARE(container().userProvider()->state()->key, QStringLiteral("marc"));
        QTRY_COMPARE(container().appSettingsProvider()->getSetting<QString>("professionalId", ""),
            QStringLiteral("3"));
        QCOMPARE(Helper::connectedUser().key, QStringLiteral("admin"));
        QVERIFY(Helper::connectedUserHasPermission(QStringLiteral("menu.users.management")));
    }

    // "Sauvegarder" stores the focused day with the field's message; "Journée sauvegardée" only
    // when the server saved it.
    void saveTheDay()
    {
        AgendaDayHeader* header = view()->header();
        QCOMPARE(header->messageField()->toPlainText(), QStringLiteral("Mercredi"));
        QCOMPARE(
            header->messageLabel()->text(), QStringLiteral("Message du Jour (auteur: claire)"));
        header->messageField()->setPlainText(QStringLiteral("Fermé à 16h"));
        QCOMPARE(agenda()->messageDuJourProvider()->state(), QStringLiteral("Fermé à 16h"));
        header->save();
        QTRY_COMPARE(m_fixture->toasts().messages(ToasterColor::green).size(), 2);
        QCOMPARE(m_fixture->toasts().messages(ToasterColor::green).last(),
            QStringLiteral("Journée sauvegardée"));
        const Json stored = dayStored("2024-03-06");
        QCOMPARE(viewText(stored, "day_message"), QStringLiteral("Fermé à 16h"));
        QCOMPARE(viewText(stored, "author"), QStringLiteral("admin"));
        QCOMPARE(writerOf(stored), 1);
        QCOMPARE(stored.value("id_contact", 0), 2);
        QVERIFY(!container().spinnerNotifierProvider()->state().visible);

        m_fixture->toasts().clear();
        server().replyNext("/object/save",
            { 200, R"({"type":"save","success":false,"message":"non","data":null})" });
        header->save();
        QTRY_COMPARE(m_fixture->toasts().messages(ToasterColor::red).size(), 1);
        QVERIFY(m_fixture->toasts().messages(ToasterColor::green).isEmpty());
        QVERIFY(!container().spinnerNotifierProvider()->state().visible);
    }

    // A failed save of the day's message reloads the agenda, and the reload leaves the typed
    // message as it is, marked not saved and listed in the session's unsaved work, until
    // "Sauvegarder" stores it; in the week header and in the day view alike.
    void failedDaySaveKeepsTheTypedMessage_data()
    {
        QTest::addColumn<bool>("dayMode");
        QTest::newRow("week header") << false;
        QTest::newRow("day view") << true;
    }

    void failedDaySaveKeepsTheTypedMessage()
    {
        QFETCH(bool, dayMode);
        if (dayMode)
            setMode("day", "2");
        QPlainTextEdit* field
            = dayMode ? dayView()->messageField() : view()->header()->messageField();
        const std::function<void()> save = [this, dayMode] {
            if (dayMode)
                dayView()->saveMessage();
            else
                view()->header()->save();
        };
        QCOMPARE(field->toPlainText(), QStringLiteral("Mercredi"));
        field->setFocus();
        field->selectAll();
        field->insertPlainText(QStringLiteral("Fermé à 16h"));
        m_fixture->toasts().clear();
        const std::string reloadPath = dayMode
            ? dayPath(2, "2024-03-06").toStdString()
            : std::string("/agenda/client/7/prof/2/day1/2024-03-04/day2/2024-03-08/rdvs");
        const int loads = server().callCount(reloadPath);
        server().failNext("/object/save", 500);
        field->clearFocus();
        save();
        QTRY_COMPARE(m_fixture->toasts().messages(ToasterColor::red).size(), 1);
        QTRY_VERIFY(server().callCount(reloadPath) > loads);
        QTRY_VERIFY(agenda()->rdvNotifierProvider()->state().hasValue());
        QCoreApplication::processEvents();
        field = dayMode ? dayView()->messageField() : view()->header()->messageField();
        QCOMPARE(field->toPlainText(), QStringLiteral("Fermé à 16h"));
        if (!dayMode)
            QVERIFY2(view()->header()->messageLabel()->text().endsWith(
                         QStringLiteral(" — non enregistré")),
                qPrintable(view()->header()->messageLabel()->text()));
        QVERIFY(dayStored("2024-03-06").value("day_message", std::string()) != "Fermé à 16h");
        const QStringList unsaved { QStringLiteral("le message du jour du 06/03/2024") };
        QCOMPARE(container().unsavedWork()->unsavedNames(), unsaved);

        // The retry at hand stores it, and the mark goes.
        save();
        QTRY_COMPARE(
            viewText(dayStored("2024-03-06"), "day_message"), QStringLiteral("Fermé à 16h"));
        QTRY_VERIFY(!agenda()->dayMessageDrafts()->pending(
            AgendaProviders::dayMessageKey(2, QStringLiteral("2024-03-06"))));
        if (!dayMode)
            QTRY_VERIFY(!view()->header()->messageLabel()->text().contains(
                QStringLiteral("non enregistré")));
        QVERIFY(container().unsavedWork()->unsavedNames().isEmpty());
    }

    // Whichever professional the header follows, the day is saved under the signed-in user,
    // author and creator alike: a new day of marc's, or claire's Wednesday shown among every
    // professional's, which stays hers.
    void saveTheDayOfAnotherProfessional_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("followed");
        QTest::addColumn<int>("contact");
        QTest::newRow("marc") << 1 << "marc" << 3;
        QTest::newRow("Tous") << 2 << "Tous" << 2;
    }

    void saveTheDayOfAnotherProfessional()
    {
        QFETCH(int, choice);
        QFETCH(QString, followed);
        QFETCH(int, contact);
        AgendaDayHeader* header = view()->header();
        header->chooseProfessional(choice);
        QCOMPARE(container().userProvider()->state()->key, followed);
        RdvNotifier* rdvs = agenda()->rdvNotifierProvider();
        QTRY_VERIFY(rdvs->state().hasValue());
        header->messageField()->setPlainText(QStringLiteral("Fermé à 16h"));
        header->save();
        QTRY_VERIFY(m_fixture->toasts()
                        .messages(ToasterColor::green)
                        .contains(QStringLiteral("Journée sauvegardée")));
        std::optional<Json> stored;
        for (const Json& row :
            server().store().list("agenda.day_template", std::nullopt, {}, std::nullopt)) {
            if (viewText(row, "day_message") == QStringLiteral("Fermé à 16h"))
                stored = row;
        }
        QVERIFY(stored);
        QCOMPARE(viewText(*stored, "author"), QStringLiteral("admin"));
        QCOMPARE(writerOf(*stored), 1);
        QCOMPARE(stored->value("id_contact", -1), contact);
    }

    // A day with no stored template falls back to the held one; a template of tenant 0 is saved
    // under the signed-in tenant, never as a shared row.
    void placeholderDayIsFiledUnderTheTenant()
    {
        AgendaDayHeader* header = view()->header();
        DayTemplate placeholder = agenda()->defaultDayTemplate();
        placeholder.id = 0;
        placeholder.idClient = 0;
        placeholder.day = QStringLiteral("2024-03-07");
        agenda()->dayTemplateProvider()->setState(placeholder);
        agenda()->focusedDateProvider()->setState(QDateTime(QDate(2024, 3, 7), QTime(0, 0)));
        header->save();
        QTRY_VERIFY(!dayStored("2024-03-07").is_null());
        QCOMPARE(dayStored("2024-03-07").value("id_client", 0), 7);
    }

    void retypeTheDay()
    {
        AgendaDayFooter* footer = view()->footer();
        QCOMPARE(footer->hoursLabel()->text(), QStringLiteral("08:00 - 18:00"));
        QCOMPARE(footer->dayTypes()->count(), 2);
        QCOMPARE(footer->dayTypes()->currentText(), QStringLiteral("Journée"));
        footer->chooseDayType(1);
        QCOMPARE(agenda()->dayTypeProvider()->state().name, QStringLiteral("Garde"));
        QTRY_COMPARE(dayStored("2024-03-06").value("id_day", 0), 2);
        const Json stored = dayStored("2024-03-06");
        QCOMPARE(viewText(stored, "color"), QStringLiteral("#FF9800"));
        QCOMPARE(viewText(stored, "key"), QStringLiteral("07:00"));
        QCOMPARE(viewText(stored, "day_message"), QStringLiteral("Mercredi"));
    }

    // A title focuses its day without fetching: the header and the footer follow it.
    void focusByTitle()
    {
        AgendaWeekView* shown = view();
        const int loads
            = server().callCount("/agenda/client/7/prof/2/day1/2024-03-04/day2/2024-03-08/rdvs");
        shown->header()->titles()->focusDay(0);
        QCOMPARE(agenda()->focusedDateProvider()->state().date(), QDate(2024, 3, 4));
        QCOMPARE(agenda()->dayTemplateProvider()->state().id.value_or(-1), 1);
        QCOMPARE(shown->header()->messageField()->toPlainText(), QStringLiteral("Lundi"));
        QCOMPARE(shown->header()->dateLabel()->text(), QStringLiteral("lundi 4 mars 2024"));
        QCOMPARE(shown->footer()->footerDay().id.value_or(-1), 1);
        QCOMPARE(server().callCount("/agenda/client/7/prof/2/day1/2024-03-04/day2/2024-03-08/rdvs"),
            loads);
    }

    // Stored columns 2,3,2: one request per column, a placeholder day for the professional who
    // has none, and a repeated professional still told apart.
    void dayColumns()
    {
        setMode("day", "2,3,2");
        AgendaDayView* shown = dayView();
        QCOMPARE(shown->columns().size(), 3);
        QCOMPARE(server().callCount(dayPath(3, "2024-03-06").toStdString()), 1);
        QVERIFY(shown->columns()[0]->config().id != shown->columns()[2]->config().id);
        const DayTemplate& claire = shown->columns()[0]->grid()->inputs().dayTemplate;
        QCOMPARE(claire.id.value_or(-1), 3);
        QCOMPARE(shown->columns()[0]->grid()->shownRdvs().size(), 2);
        const DayTemplate& marc = shown->columns()[1]->grid()->inputs().dayTemplate;
        QCOMPARE(marc.id.value_or(-1), 0);
        QCOMPARE(marc.dayMessage, QStringLiteral("Aucune planification"));
        QCOMPARE(marc.key + "-" + marc.value, QStringLiteral("08:00-18:00"));
        QCOMPARE(shown->columns()[1]->grid()->inputs().profId, 3);
        QVERIFY(!shown->columns()[0]->closeButton());
        QVERIFY(shown->columns()[1]->closeButton());
        QCOMPARE(shown->messageField()->toPlainText(), QStringLiteral("Mercredi"));
        QCOMPARE(shown->dateLabel()->text(), QStringLiteral("mercredi 6 mars 2024"));
    }

    // "Tous" chosen in the week view shows in the day view: the header's list and the column's,
    // which follows the selected professional, read "Tous"; choosing a professional in the header
    // gives the column that professional again.
    void dayViewShowsEverybodyChosenInTheWeek()
    {
        setMode("day", "2");
        QTRY_COMPARE(dayView()->columns().size(), 1);
        agenda()->viewModeProvider()->setMode(QStringLiteral("week"));
        AgendaWeekView* week = view();
        week->header()->chooseProfessional(
            week->header()->professionals()->findText(QStringLiteral("Tous")));
        QTRY_COMPARE(agenda()->selectedProfessionalIdProvider()->state(), 0);
        agenda()->viewModeProvider()->setMode(QStringLiteral("day"));
        AgendaDayView* shown = dayView();
        QCOMPARE(shown->professionals()->currentText(), QStringLiteral("Tous"));
        QCOMPARE(shown->columns().size(), 1);
        QCOMPARE(shown->columns()[0]->professionals()->currentText(), QStringLiteral("Tous"));

        QComboBox* list = shown->professionals();
        list->setCurrentIndex(list->findText(QStringLiteral("claire")));
        emit list->activated(list->currentIndex());
        QTRY_COMPARE(agenda()->selectedProfessionalIdProvider()->state(), 2);
        // The columns are made again for the new choice: none may be there for a moment.
        const auto firstColumnChoice = [this] {
            const auto columns = dayView()->columns();
            return columns.isEmpty() ? QString() : columns.first()->professionals()->currentText();
        };
        QTRY_COMPARE(firstColumnChoice(), QStringLiteral("claire"));
    }

    // At 1200×900 with both sidebars open the day view's three columns get what the sidebars
    // leave: every button of the view stays inside what it shows or scrolls to.
    void threeColumnsKeepEveryButtonWithinReach()
    {
        setMode("day", "2,3,2", true);
        SidebarProviders* sidebars = container().sidebars();
        QVERIFY(!sidebars->rightSidebarCollapsedProvider()->state());
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        const auto sidebar = [&window](double width) {
            auto* placeholder = new QWidget(&window);
            placeholder->setFixedWidth(static_cast<int>(width));
            return placeholder;
        };
        row->addWidget(sidebar(sidebars->leftSidebarWidthProvider()->state()));
        AgendaDayView* shown = dayView();
        shown->setParent(&window);
        // The window owns the view from here.
        [[maybe_unused]] AgendaDayView* owned = m_dayView.release();
        row->addWidget(shown, 1);
        row->addWidget(sidebar(sidebars->rightSidebarWidthProvider()->state()));
        window.resize(1200, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(shown->columns().size(), 3);
        QTRY_VERIFY(shown->columns()[2]->closeButton() && shown->columns()[2]->isVisible());
        QCOMPARE(window.width(), 1200);
        QVERIFY(shown->width() <= 1200 - 325 - 350);
        QCoreApplication::processEvents();
        const QList<QAbstractButton*> buttons = shown->findChildren<QAbstractButton*>();
        int checked = 0;
        for (QAbstractButton* button : buttons) {
            if (!button->isVisibleTo(shown))
                continue;
            ++checked;
            QVERIFY2(agendaButtonWithinReach(button, shown),
                qPrintable(button->text() + button->toolTip() + button->objectName()));
        }
        QVERIFY(checked > 6);
        // Each column's date stands clear of its arrows, shortened where it has to be (never to
        // a lone ellipsis: the day's number stays), the whole date then in its tooltip.
        int cut = 0;
        for (DayColumn* column : shown->columns()) {
            auto* date = qobject_cast<ElidedLabel*>(column->dateLabel());
            QVERIFY(date);
            for (const QToolButton* arrow : date->parentWidget()->findChildren<QToolButton*>())
                QVERIFY2(!arrow->geometry().intersects(date->geometry()), qPrintable(date->text()));
            QVERIFY(date->width() >= date->minimumSizeHint().width());
            date->repaint();
            if (date->shownText() != date->text()) {
                ++cut;
                QVERIFY(date->shownText() != QStringLiteral("…"));
                QVERIFY(date->shownText().contains(date->text().right(2)));
                QCOMPARE(date->toolTip(), date->text());
            }
        }
        QVERIFY(cut > 0);
    }

    // The week and day headers between the two open sidebars of a 1200×900 window, and in a wide
    // one: the date shows whole, its tools going below it where they do not fit beside it.
    void headerShowsTheWholeDate_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wrapped");
        QTest::newRow("week, both sidebars") << "week" << 1200 << true;
        QTest::newRow("day, both sidebars") << "day" << 1200 << true;
        QTest::newRow("week, wide") << "week" << 1900 << false;
    }
    void headerShowsTheWholeDate()
    {
        QFETCH(QString, mode);
        QFETCH(int, width);
        QFETCH(bool, wrapped);
        setMode(qPrintable(mode), nullptr, true);
        SidebarProviders* sidebars = container().sidebars();
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        const auto sidebar = [&window](double side) {
            auto* placeholder = new QWidget(&window);
            placeholder->setFixedWidth(static_cast<int>(side));
            return placeholder;
        };
        row->addWidget(sidebar(sidebars->leftSidebarWidthProvider()->state()));
        QWidget* agendaView = nullptr;
        QLabel* date = nullptr;
        if (mode == QLatin1String("week")) {
            date = view()->header()->dateLabel();
            agendaView = m_view.release();
        } else {
            date = dayView()->dateLabel();
            agendaView = m_dayView.release();
        }
        agendaView->setParent(&window);
        row->addWidget(agendaView, 1);
        row->addWidget(sidebar(sidebars->rightSidebarWidthProvider()->state()));
        window.resize(width, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        auto* elided = qobject_cast<ElidedLabel*>(date);
        QVERIFY(elided);
        QCOMPARE(elided->text(), QStringLiteral("mercredi 6 mars 2024"));
        QTRY_COMPARE(elided->shownText(), elided->text());
        auto* header = qobject_cast<WrapRow*>(date->parentWidget()->parentWidget());
        QVERIFY(header);
        QCOMPARE(header->isWrapped(), wrapped);
        // The arrows and the tools of the header stay whole in the view.
        for (QAbstractButton* button : header->findChildren<QAbstractButton*>()) {
            if (button->isVisibleTo(agendaView))
                QVERIFY2(agendaButtonWithinReach(button, agendaView),
                    qPrintable(button->text() + button->toolTip()));
        }
    }

    // No stored list: one column of the selected professional, and the list is stored.
    void firstColumnIsStored()
    {
        setMode("day");
        AgendaDayView* shown = dayView();
        QCOMPARE(shown->columns().size(), 1);
        QVERIFY(shown->columns()[0]->config().id.startsWith(QStringLiteral("initial_")));
        QTRY_COMPARE(setting("multiDayProfessionalIds"), QStringLiteral("2"));

        shown->addColumn();
        QTRY_COMPARE(setting("multiDayProfessionalIds"), QStringLiteral("2,3"));
        QTRY_COMPARE(shown->columns().size(), 2);
        MultiDayNotifier* columns = agenda()->multiDayNotifierProvider();
        columns->removeColumn(columns->state()[1].id);
        QTRY_COMPARE(setting("multiDayProfessionalIds"), QStringLiteral("2"));
        columns->removeColumn(columns->state()[0].id);
        QCOMPARE(columns->state().size(), 1);
    }

    // A column's own day, then a new selected date for all; the selected professional moves
    // the first column only.
    void columnsFollowTheSelection()
    {
        setMode("day", "2,3");
        AgendaDayView* shown = dayView();
        MultiDayNotifier* columns = agenda()->multiDayNotifierProvider();
        const QString second = columns->state()[1].id;
        columns->updateColumn(second, columns->state()[1].date.addDays(1));
        QCOMPARE(columns->state()[1].date.date(), QDate(2024, 3, 7));
        QCOMPARE(setting("multiDayProfessionalIds"), QStringLiteral("2,3"));
        shown->nextDay();
        QCOMPARE(agenda()->focusedDateProvider()->state().date(), QDate(2024, 3, 7));
        QCOMPARE(columns->state()[0].date.date(), QDate(2024, 3, 7));
        QCOMPARE(columns->state()[1].date.date(), QDate(2024, 3, 7));
        agenda()->selectedProfessionalIdProvider()->updateId(3);
        QCOMPARE(columns->state()[0].profId, 3);
        QCOMPARE(columns->state()[1].profId, 3);
    }

    // One column's failed request fails the area with the error's viewText.
    void failedColumn()
    {
        setMode("day", "2,3");
        AgendaDayView* shown = dayView();
        server().failNext(dayPath(3, "2024-03-06").toStdString(), 500);
        agenda()->multiDayTemplatesProvider()->refresh();
        QTRY_COMPARE(shown->shows(), AgendaDayView::Shows::error);
        QVERIFY(shown->errorText().startsWith(QStringLiteral("Erreur: ")));
        QVERIFY(shown->errorText().contains(QStringLiteral("500")));
    }

    // The first column's placeholder day is saved under the signed-in tenant.
    void dayMessageOfAPlaceholder()
    {
        setMode("day", "3");
        AgendaDayView* shown = dayView();
        QCOMPARE(shown->messageLabel()->text(), QStringLiteral("Aucun message pour la journée"));
        shown->messageField()->setPlainText(QStringLiteral("Congé"));
        shown->saveMessage();
        QTRY_VERIFY(!dayStored("2024-03-06", 3).is_null());
        QCOMPARE(dayStored("2024-03-06", 3).value("id_client", 0), 7);
        QCOMPARE(viewText(dayStored("2024-03-06", 3), "day_message"), QStringLiteral("Congé"));
    }

    // An appointment with a field of the wrong type costs its own tile: the week shows with the
    // others, and says once that a row was left out.
    void anUnreadableAppointmentCostsItsTileOnly()
    {
        Json odd = rdvRow(4, "2024-03-06", "11:00", "11:30", "Salle 1");
        odd["start_time"] = 1100;
        server().store().insert("agenda.rdv", odd);
        AgendaArea area(agenda());
        QTRY_COMPARE(area.shows(), AgendaArea::Shows::weekView);
        AgendaWeekView* shown = view();
        QCOMPARE(shown->grids()[0]->shownRdvs().size(), 1);
        QCOMPARE(shown->grids()[2]->shownRdvs().size(), 2);
        QCOMPARE(m_fixture->toasts().messages(ToasterColor::orange),
            QStringList { QStringLiteral("1 ligne illisible ignorée") });
    }

    // A week larger than one reply of the server's: its appointments come page by page and
    // all show; the periods of a day that did not fit are left out, which the agenda says once;
    // its date bar moves it to the next week.
    void aCutWeekShowsItsRowsANoticeAndItsDateBar()
    {
        server().context().options.replyMaxBytes = 48 * 1024;
        for (int i = 0; i < 30; ++i) {
            const QString start = QTime(9, 0).addSecs(i * 600).toString(QStringLiteral("HH:mm"));
            const QString end = QTime(9, 10).addSecs(i * 600).toString(QStringLiteral("HH:mm"));
            Json rdv = rdvRow(100 + i, "2024-03-04", start.toLatin1().constData(),
                end.toLatin1().constData(), "Salle 1");
            rdv["reason"] = std::string(4000, 'r');
            server().store().insert("agenda.rdv", rdv);
        }
        for (int i = 0; i < 20; ++i)
            server().store().insert("agenda.periode",
                { { "id", 200 + i }, { "id_client", 7 }, { "id_user", 2 }, { "date", "2024-03-08" },
                    { "start_time", "08:00" }, { "end_time", "09:00" },
                    { "note", std::string(4000, 'p') } });
        AgendaArea area(agenda());
        area.resize(1400, 900);
        QTRY_COMPARE(area.shows(), AgendaArea::Shows::weekView);
        const AgendaRdvsResponse& read = agenda()->rdvNotifierProvider()->state().value();
        QCOMPARE(read.lstRdv.size(), 33);
        QVERIFY(read.continuation.incomplete);
        auto* week = qobject_cast<AgendaWeekView*>(area.currentContent());
        QVERIFY(week);
        QTRY_COMPARE(week->grids()[0]->shownRdvs().size(), 31);
        QCOMPARE(m_fixture->toasts().messages(ToasterColor::orange),
            QStringList { QStringLiteral(
                "Affichage incomplet : seules les 33 premières lignes reçues sont affichées.") });

        week->header()->nextButton()->click();
        QTRY_COMPARE(agenda()->selectedDateProvider()->state().date(), QDate(2024, 3, 13));
        QTRY_VERIFY(agenda()->rdvNotifierProvider()->state().hasValue()
            && agenda()->rdvNotifierProvider()->state().value().day1
                == QStringLiteral("2024-03-11"));
        QCOMPARE(area.shows(), AgendaArea::Shows::weekView);
    }

    // A week that fails to load shows why under its date bar, which still moves the agenda and
    // asks again.
    void aFailedWeekKeepsItsDateBar()
    {
        server().failNext("/agenda/client/7/prof/2/day1/2024-03-04/day2/2024-03-08/rdvs", 500);
        AgendaArea area(agenda());
        area.resize(1400, 900);
        QTRY_COMPARE(area.shows(), AgendaArea::Shows::error);
        auto* header = area.currentContent()->findChild<AgendaDayHeader*>();
        QVERIFY(header);
        QVERIFY(area.currentContent()->findChild<QLabel*>()->text().startsWith(
            QStringLiteral("Erreur de chargement de l'agenda: ")));
        header->nextButton()->click();
        QTRY_COMPARE(area.shows(), AgendaArea::Shows::weekView);
        QCOMPARE(
            agenda()->rdvNotifierProvider()->state().value().day1, QStringLiteral("2024-03-11"));
    }

    // After the first load, a reload keeps the view shown until its reply comes.
    void reloadKeepsTheView()
    {
        AgendaArea area(agenda());
        QTRY_COMPARE(area.shows(), AgendaArea::Shows::weekView);
        server().delayNext("/agenda/client/7/prof/2/day1/2024-03-04/day2/2024-03-08/rdvs",
            std::chrono::milliseconds(300));
        QPointer<QWidget> before(area.currentContent());
        agenda()->rdvNotifierProvider()->invalidate();
        QVERIFY(agenda()->rdvNotifierProvider()->state().isLoading());
        QCOMPARE(area.shows(), AgendaArea::Shows::weekView);
        QCOMPARE(area.currentContent(), before.data());
        QTRY_VERIFY(agenda()->rdvNotifierProvider()->state().hasValue());
    }

    void builtViewsMakeNoComboPopup_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<bool>("dayView");
        QTest::newRow("Jour") << QByteArray("day") << true;
        QTest::newRow("Semaine") << QByteArray("week") << false;
        QTest::newRow("Salle") << QByteArray("room") << false;
    }

    // Under the application's style sheet, a combo box moved after it is made builds its popup
    // list, whose look Qt's style sheet cache keeps after the box is gone: each build of a view
    // would leave that much behind. Built in place, no box has a popup until it is opened.
    void builtViewsMakeNoComboPopup()
    {
        QFETCH(QByteArray, mode);
        QFETCH(bool, dayView);
        const AgendaArea::Shows shows
            = dayView ? AgendaArea::Shows::dayView : AgendaArea::Shows::weekView;
        const QString sheet = qApp->styleSheet();
        qApp->setStyleSheet(QStringLiteral("QComboBox { padding: 1px 4px; }"));
        const auto restore = qScopeGuard([&sheet] { qApp->setStyleSheet(sheet); });
        setMode(mode.constData());
        AgendaArea area(agenda());
        area.resize(1400, 900);
        area.show();
        QTRY_COMPARE(area.shows(), shows);
        if (auto* days = qobject_cast<AgendaDayView*>(area.currentContent()))
            QTRY_COMPARE(days->shows(), AgendaDayView::Shows::columns);
        const QList<QComboBox*> boxes = area.findChildren<QComboBox*>();
        QVERIFY(!boxes.isEmpty());
        for (const QComboBox* box : boxes) {
            QVERIFY2(!box->findChild<QFrame*>(QString(), Qt::FindDirectChildrenOnly),
                qPrintable(box->parentWidget()->metaObject()->className()));
        }
    }

    void resizeReloadsOnce_data()
    {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<int>("loads");
        // The selected professional's day comes with the appointment reply itself.
        QTest::newRow("one column") << QString() << 1;
        QTest::newRow("the same day twice") << QStringLiteral("2,2") << 1;
        // Another professional's column may have changed by any save: it is fetched again.
        QTest::newRow("two professionals") << QStringLiteral("2,3") << 2;
    }

    // A resize in the day view saves once and reloads the agenda once: the view stays, with
    // its scroll position, and the appointment stays in view at its new size.
    void resizeReloadsOnce()
    {
        QFETCH(QString, columns);
        QFETCH(int, loads);
        setMode("day", columns.isEmpty() ? nullptr : columns.toUtf8().constData());
        AgendaArea area(agenda());
        area.resize(1200, 700);
        area.show();
        QTRY_COMPARE(area.shows(), AgendaArea::Shows::dayView);
        // The view made for the first reply, watched: a view made again is a fault.
        QPointer<AgendaDayView> shown = qobject_cast<AgendaDayView*>(area.currentContent());
        QVERIFY(shown);
        QTRY_VERIFY(dayTile(shown, 0, 2));
        QTest::qWait(200);
        // Scrolled so that the appointment starts 100 pixels under the top of the view.
        QScrollBar* bar = shown->scrollArea()->verticalScrollBar();
        const int scrolled
            = shown->columns()[0]
                  ->grid()
                  ->mapTo(shown->scrollArea()->widget(), dayTile(shown, 0, 2)->geometry().topLeft())
                  .y()
            - 100;
        QVERIFY(scrolled > 0);
        bar->setValue(scrolled);
        QCOMPARE(bar->value(), scrolled);
        const int before = agendaLoads();

        RdvTile* tile = dayTile(shown, 0, 2);
        tile->startResize();
        tile->moveResize(85);
        tile->finishResize();
        QTRY_VERIFY(viewText(rdvStored(2), "end_time") > QStringLiteral("10:30"));
        const QString end = viewText(rdvStored(2), "end_time").left(5);
        QTest::qWait(200);
        QCOMPARE(agendaLoads() - before, loads);
        QVERIFY(shown);
        QCOMPARE(area.currentContent(), shown.data());
        QTRY_COMPARE(dayTile(shown, 0, 2)->rdv().endTime.left(5), end);
        QCOMPARE(bar->value(), scrolled);
        const QRect inView = shown->scrollArea()->viewport()->rect();
        const QRect onGrid = dayTile(shown, 0, 2)->geometry();
        const QRect tileArea(
            shown->columns()[0]->grid()->mapTo(shown->scrollArea()->viewport(), onGrid.topLeft()),
            onGrid.size());
        QVERIFY(inView.contains(tileArea));
    }

    // A day view that has had a second column shows a change as it was saved: the reply that
    // follows the save reaches the columns even after the extra column is gone.
    void changeAfterAColumnWentIsShown()
    {
        setMode("day", "2,3");
        AgendaArea area(agenda());
        area.resize(1200, 700);
        area.show();
        QTRY_COMPARE(area.shows(), AgendaArea::Shows::dayView);
        QPointer<AgendaDayView> shown = qobject_cast<AgendaDayView*>(area.currentContent());
        QVERIFY(shown);
        QTRY_COMPARE(shown->columns().size(), 2);
        MultiDayNotifier* columns = agenda()->multiDayNotifierProvider();
        columns->removeColumn(columns->state()[1].id);
        QTRY_COMPARE(shown->columns().size(), 1);
        QTRY_VERIFY(dayTile(shown, 0, 2));
        QTest::qWait(100);

        RdvTile* tile = dayTile(shown, 0, 2);
        tile->startResize();
        tile->moveResize(85);
        tile->finishResize();
        QTRY_VERIFY(viewText(rdvStored(2), "end_time") > QStringLiteral("10:30"));
        const QString end = viewText(rdvStored(2), "end_time").left(5);
        QTRY_VERIFY(dayTile(shown, 0, 2));
        QTRY_COMPARE(dayTile(shown, 0, 2)->rdv().endTime.left(5), end);
    }

    // Tab leaves the day message instead of typing into it.
    void tabLeavesTheDayMessage()
    {
        setMode("day");
        AgendaDayView* shown = dayView();
        QPlainTextEdit* field = shown->messageField();
        const QString before = field->toPlainText();
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(field->toPlainText(), before);
        QTest::keyClick(field, Qt::Key_Backtab);
        QCOMPARE(field->toPlainText(), before);
    }

    // From the keyboard: the grid takes the focus on its first slot, Down moves to the next,
    // and Enter asks for the appointment dialog of that slot, as a double click does.
    void enterOnAFocusedSlotOpensTheDialog()
    {
        setMode("day");
        AgendaDayView* shown = dayView();
        shown->show();
        RendezVousGrid* grid = shown->columns()[0]->grid();
        QVERIFY(grid->focusPolicy() & Qt::TabFocus);
        QSignalSpy asked(grid, &RendezVousGrid::openAppointmentRequested);
        grid->setFocus(Qt::TabFocusReason);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(asked.count(), 1);
        const Period second = grid->inputs().periods[1];
        const QDateTime start = asked.first().first().toDateTime();
        QCOMPARE(start.date().toString(QStringLiteral("yyyy-MM-dd")), second.date.left(10));
        QCOMPARE(start.time().toString(QStringLiteral("HH:mm")), second.startTime.left(5));
    }

    // The week's grids are one Tab stop: Tab from the first grid leaves them all, the arrows go
    // from grid to grid, and a grid reached while scrolled away brings its slot into view.
    void weekGridsAreOneTabStop()
    {
        AgendaWeekView* shown = view();
        shown->resize(1400, 300);
        shown->show();
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        QTRY_COMPARE(shown->grids().size(), 3);
        const QList<RendezVousGrid*> grids = shown->grids();
        QScrollBar* bar = shown->scrollArea()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        grids[0]->setFocus(Qt::TabFocusReason);
        QCOMPARE(shown->focusWidget(), grids[0]);
        QWidget* viewport = shown->scrollArea()->viewport();
        const QRect ring = grids[0]->slotRect(0).toAlignedRect();
        const QRect seen(grids[0]->mapTo(viewport, ring.topLeft()), ring.size());
        QVERIFY(viewport->rect().contains(seen));

        QTest::keyClick(grids[0], Qt::Key_Right);
        QCOMPARE(shown->focusWidget(), grids[1]);
        QTest::keyClick(grids[1], Qt::Key_Left);
        QCOMPARE(shown->focusWidget(), grids[0]);

        QTest::keyClick(grids[0], Qt::Key_Tab);
        QVERIFY(shown->focusWidget());
        QVERIFY(!qobject_cast<RendezVousGrid*>(shown->focusWidget()));
    }

    // The week changes from the keyboard: the week view's own arrows by Enter or Space, and
    // PageUp or PageDown in a grid; in the day view PageDown shows the next day.
    void periodChangesFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("on");
        QTest::addColumn<int>("key");
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<QString>("loaded"); // the range loaded for it

        const QDate next(2024, 3, 13);
        const QDate previous(2024, 2, 28);
        const QString nextWeek = QStringLiteral("2024-03-11/day2/2024-03-15");
        const QString previousWeek = QStringLiteral("2024-02-26/day2/2024-03-01");
        QTest::newRow("next arrow, Enter") << "week"
                                           << "next" << int(Qt::Key_Return) << next << nextWeek;
        QTest::newRow("next arrow, Space") << "week"
                                           << "next" << int(Qt::Key_Space) << next << nextWeek;
        QTest::newRow("previous arrow, Enter")
            << "week"
            << "previous" << int(Qt::Key_Return) << previous << previousWeek;
        QTest::newRow("PageDown in a grid") << "week"
                                            << "grid" << int(Qt::Key_PageDown) << next << nextWeek;
        QTest::newRow("PageUp in a grid")
            << "week"
            << "grid" << int(Qt::Key_PageUp) << previous << previousWeek;
        QTest::newRow("PageDown in the day view")
            << "day"
            << "grid" << int(Qt::Key_PageDown) << QDate(2024, 3, 7) << "2024-03-07/day2/2024-03-07";
    }

    void periodChangesFromTheKeyboard()
    {
        QFETCH(QString, mode);
        QFETCH(QString, on);
        QFETCH(int, key);
        QFETCH(QDate, shown);
        QFETCH(QString, loaded);
        setMode(mode.toLatin1().constData());
        QWidget* target = nullptr;
        if (mode == QLatin1String("day")) {
            target = dayView()->columns()[0]->grid();
        } else {
            AgendaWeekView* week = view();
            QCOMPARE(
                week->header()->previousButton()->toolTip(), QStringLiteral("Semaine précédente"));
            QCOMPARE(week->header()->nextButton()->toolTip(), QStringLiteral("Semaine suivante"));
            QWidget* arrow = on == QLatin1String("next") ? week->header()->nextButton()
                                                         : week->header()->previousButton();
            QVERIFY(arrow->focusPolicy() & Qt::TabFocus);
            target = on == QLatin1String("grid") ? week->grids()[0] : arrow;
        }
        QTest::keyClick(target, Qt::Key(key));
        QTRY_COMPARE(agenda()->selectedDateProvider()->state().date(), shown);
        QCOMPARE(agenda()->focusedDateProvider()->state().date(), shown);
        const auto loads = [&] {
            int count = 0;
            for (int professional = 0; professional <= 3; ++professional)
                count += server().callCount(QStringLiteral("/agenda/client/7/prof/%1/day1/%2/rdvs")
                                                .arg(professional)
                                                .arg(loaded)
                                                .toStdString());
            return count;
        };
        QTRY_VERIFY(loads() > 0);
        QTest::qWait(150);
        QCOMPARE(agenda()->selectedDateProvider()->state().date(), shown);
    }

    // After a save the agenda reloads and builds its grids anew: the keyboard comes back to the
    // appointment or the slot it was on, also when the save came from the appointment dialog,
    // and the view stays where it was scrolled.
    void keyboardComesBackAfterASave_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("start"); // the slot the keyboard is put on
        QTest::addColumn<int>("downs"); // 1: on to the tile beginning there

        QTest::newRow("moved from the keyboard") << "week"
                                                 << "move"
                                                 << "09:00" << 1;
        QTest::newRow("moved in the day view") << "day"
                                               << "move"
                                               << "10:00" << 1;
        QTest::newRow("the dialog of an appointment") << "week"
                                                      << "dialog"
                                                      << "09:00" << 1;
        QTest::newRow("the dialog of a new appointment") << "week"
                                                         << "dialog"
                                                         << "10:00" << 0;
    }

    void keyboardComesBackAfterASave()
    {
        QFETCH(QString, mode);
        QFETCH(QString, action);
        QFETCH(QString, start);
        QFETCH(int, downs);
        setMode(mode.toLatin1().constData());
        QWidget* shown = nullptr;
        QScrollArea* scroll = nullptr;
        std::function<RendezVousGrid*()> firstGrid;
        if (mode == QLatin1String("day")) {
            AgendaDayView* day = dayView();
            shown = day;
            scroll = day->scrollArea();
            firstGrid = [day] { return day->columns().value(0)->grid(); };
        } else {
            AgendaWeekView* week = view();
            shown = week;
            scroll = week->scrollArea();
            firstGrid = [week] { return week->grids().value(0); };
        }
        shown->resize(1400, 300);
        shown->show();
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        QPointer<RendezVousGrid> grid = firstGrid();
        QVERIFY(grid);
        qsizetype slot = 0;
        while (grid->inputs().periods[slot].startTime.left(5) != start)
            ++slot;
        grid->setFocus(Qt::TabFocusReason);
        grid->takeKeyboard(slot, std::nullopt);
        for (int press = 0; press < downs; ++press)
            QTest::keyClick(grid, Qt::Key_Down);
        const std::optional<int> focusedRdv = grid->focusedRdv();
        QCOMPARE(focusedRdv.has_value(), downs > 0);
        QScrollBar* bar = scroll->verticalScrollBar();
        bar->setValue(bar->value() + 40);
        const int scrolled = bar->value();
        QVERIFY(scrolled > 0);

        if (action == QLatin1String("move")) {
            QTest::keyClick(grid, Qt::Key_Down, Qt::AltModifier);
            const QString later = grid->inputs().periods[slot + 1].startTime.left(5);
            QTRY_COMPARE(viewText(rdvStored(*focusedRdv), "start_time").left(5), later);
        } else {
            // The dialog's save reloads the agenda while the dialog is still open.
            bool answered = false;
            m_fixture->env().dialogOpener().whenOpens<QDialog>([&](QDialog* dialog) {
                agenda()->rdvNotifierProvider()->invalidate();
                QTRY_VERIFY(!grid);
                answered = true;
                dialog->reject();
            });
            QTest::keyClick(grid, Qt::Key_Return);
            QTRY_VERIFY(answered);
        }
        QTRY_VERIFY(!grid);
        // A desktop gives the window back its activation once the dialog has closed; the
        // offscreen platform of the tests does not, so the test does.
        if (!shown->isActiveWindow()) {
            shown->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(shown));
        }
        QTRY_VERIFY(qobject_cast<RendezVousGrid*>(QApplication::focusWidget()));
        auto* back = qobject_cast<RendezVousGrid*>(QApplication::focusWidget());
        QCOMPARE(back, firstGrid());
        QCOMPARE(back->focusedRdv(), focusedRdv);
        QCOMPARE(
            back->focusedSlot().value_or(-1), action == QLatin1String("move") ? slot + 1 : slot);
        QCOMPARE(bar->value(), scrolled);
    }

    // A grown view has its columns for the new width as soon as it is resized, before the window
    // paints that size: no later pass repaints it with other columns. Week and day alike.
    void grownViewHasItsColumnsAtOnce()
    {
        AgendaWeekView* week = view();
        const auto weekGrids = [week] { return week->grids().size(); };
        checkGrowBuildsAtOnce(week, weekGrids);
        if (QTest::currentTestFailed())
            return;
        setMode("day", "2,3");
        AgendaDayView* day = dayView();
        const auto dayTiles = [day] {
            qsizetype tiles = 0;
            for (const DayColumn* column : day->columns())
                tiles += column->grid()->tiles().size();
            return tiles;
        };
        checkGrowBuildsAtOnce(day, dayTiles);
    }

    // The day view's grids are one Tab stop too: Tab goes through every column's header first,
    // then reaches the grids once, then the footer; the arrows go from column to column.
    void dayGridsAreOneTabStop()
    {
        setMode("day", "2,3");
        AgendaDayView* shown = dayView();
        shown->show();
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        QCOMPARE(shown->columns().size(), 2);
        RendezVousGrid* first = shown->columns()[0]->grid();
        RendezVousGrid* second = shown->columns()[1]->grid();
        first->setFocus(Qt::TabFocusReason);
        QTest::keyClick(first, Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), second);
        QTest::keyClick(second, Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), shown->columns()[1]->headerControls().last());

        QWidget* start = shown->columns()[0]->headerControls().first();
        start->setFocus(Qt::TabFocusReason);
        QList<QWidget*> stops;
        for (int press = 0; press < 40; ++press) {
            stops << QApplication::focusWidget();
            QTest::keyClick(stops.last(), Qt::Key_Tab);
            if (QApplication::focusWidget() == start)
                break;
        }
        QCOMPARE(QApplication::focusWidget(), start);
        qsizetype gridStop = -1;
        for (qsizetype i = 0; i < stops.size(); ++i) {
            if (qobject_cast<RendezVousGrid*>(stops[i])) {
                QCOMPARE(gridStop, -1);
                gridStop = i;
            }
        }
        QVERIFY(gridStop > 0);
        for (const DayColumn* column : shown->columns()) {
            for (QWidget* control : column->headerControls())
                QVERIFY(stops.indexOf(control) >= 0 && stops.indexOf(control) < gridStop);
        }
        if (QWidget* types = shown->footer()->dayTypes(); types && types->isVisible())
            QCOMPARE(stops.value(gridStop + 1), types);
    }

    // Choosing "Tous" in the week header shows every professional's week, in one load, as the
    // header says. No day column is fetched while the day view is not shown, and the week view
    // stays.
    void everybodyLoadsOnlyWeeks()
    {
        server().store().insert("agenda.rdv",
            Json { { "id", 4 }, { "id_client", 7 }, { "is_deleted", 0 },
                { "date_rdv", "2024-03-06" }, { "start_time", "14:00" }, { "end_time", "14:30" },
                { "time", 30 }, { "id_prof", 3 }, { "customer_name", "Client de marc" },
                { "local", "Salle 2" } });
        AgendaArea area(agenda());
        area.resize(1200, 700);
        QTRY_COMPARE(area.shows(), AgendaArea::Shows::weekView);
        QPointer<AgendaWeekView> shown = qobject_cast<AgendaWeekView*>(area.currentContent());
        QVERIFY(shown);
        QTest::qWait(200);
        const int before = agendaLoads();
        shown->header()->chooseProfessional(2);
        QCOMPARE(container().userProvider()->state()->key, QStringLiteral("Tous"));
        QTRY_VERIFY(agenda()->rdvNotifierProvider()->state().hasValue());
        QTest::qWait(300);
        QCOMPARE(agenda()->selectedProfessionalIdProvider()->state(), 0);
        QCOMPARE(agendaLoads() - before, 1);
        QCOMPARE(
            server().callCount("/agenda/client/7/prof/0/day1/2024-03-04/day2/2024-03-08/rdvs"), 1);
        QCOMPARE(area.currentContent(), shown);
        QCOMPARE(shown->header()->professionals()->currentText(), QStringLiteral("Tous"));
        // Wednesday's column holds claire's appointments and marc's.
        QTRY_COMPARE(shown->grids().size(), 3);
        QStringList customers;
        for (const Rdv& rdv : shown->grids()[2]->shownRdvs())
            customers << rdv.customerName;
        QCOMPARE(customers.size(), 3);
        QVERIFY2(
            customers.contains(QStringLiteral("Client de marc")), qPrintable(customers.join(", ")));
    }

    // The week of every professional ("Tous") with three professionals, chosen in the list or
    // left in place by "Salle" then "Semaine": one column a day, named once by its date, holding
    // each appointment of the day once; the professional list and the month calendar's name read
    // "Tous", and the month counts each appointment once. One professional's week for contrast.
    void everybodysWeekShowsEachAppointmentOnce_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("listShows");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("monthCounts");
        const QStringList everybody { "2024-03-04: 1 4", "2024-03-05:", "2024-03-06: 2 3 5 6" };
        const QStringList everybodysCounts { "2024-03-04: 2", "2024-03-05: 0", "2024-03-06: 4" };
        QTest::newRow("claire alone")
            << "claire"
            << "claire" << QStringList { "2024-03-04: 1", "2024-03-05:", "2024-03-06: 2 3" }
            << QStringList { "2024-03-04: 1", "2024-03-05: 0", "2024-03-06: 2" };
        QTest::newRow("Tous chosen in the list") << "Tous"
                                                 << "Tous" << everybody << everybodysCounts;
        QTest::newRow("Salle then Semaine") << "Salle"
                                            << "Tous" << everybody << everybodysCounts;
    }
    void everybodysWeekShowsEachAppointmentOnce()
    {
        QFETCH(QString, choice);
        QFETCH(QString, listShows);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, monthCounts);
        testserver::RowStore& store = server().store();
        store.insert("person.user", userRow(4, "julie", 2));
        const auto dayOf = [](int id, const char* date, int contact) {
            Json row = dayRow(id, date, "");
            row["id_contact"] = contact;
            return row;
        };
        store.insert("agenda.day_template", dayOf(4, "2024-03-04", 3));
        store.insert("agenda.day_template", dayOf(5, "2024-03-06", 3));
        store.insert("agenda.day_template", dayOf(6, "2024-03-06", 4));
        store.insert("agenda.day_template", dayOf(7, "2024-03-05", 4));
        const auto rdvOf = [](int id, const char* date, const char* start, int professional) {
            Json row = rdvRow(id, date, start, "09:30", "Salle 1");
            row["end_time"] = std::string(start).substr(0, 3) + "45";
            row["id_prof"] = professional;
            return row;
        };
        store.insert("agenda.rdv", rdvOf(4, "2024-03-04", "09:00", 3));
        store.insert("agenda.rdv", rdvOf(5, "2024-03-06", "09:00", 4));
        store.insert("agenda.rdv", rdvOf(6, "2024-03-06", "11:00", 3));

        Helper::setConnectedUser(User::fromJson(userRow(2, "claire", 2)));
        container().userProvider()->setState(Helper::connectedUser());
        agenda()->professionalNameProvider()->setState(QStringLiteral("claire"));
        AgendaWeekView* shown = view();
        LeftSidebarContent sidebar(&container());
        if (choice == QLatin1String("Tous")) {
            shown->header()->chooseProfessional(
                shown->header()->professionals()->findText(QStringLiteral("Tous")));
        } else if (choice == QLatin1String("Salle")) {
            sidebar.modeButton(QStringLiteral("Salle"))->click();
            sidebar.modeButton(QStringLiteral("Semaine"))->click();
        }
        const int expected = choice == QLatin1String("claire") ? 2 : 0;
        QTRY_COMPARE(agenda()->selectedProfessionalIdProvider()->state(), expected);
        const auto shownColumns = [shown] {
            QStringList made;
            for (const RendezVousGrid* grid : shown->grids()) {
                QList<int> ids;
                for (const Rdv& rdv : grid->shownRdvs())
                    ids << rdv.id.value_or(-1);
                std::sort(ids.begin(), ids.end());
                QString text = grid->inputs().dayTemplate.day + QLatin1Char(':');
                for (const int id : ids)
                    text += QLatin1Char(' ') + QString::number(id);
                made << text;
            }
            return made;
        };
        QTRY_COMPARE(shownColumns(), columns);
        QStringList titles;
        for (const DayTemplate& day : shown->header()->titles()->days())
            titles << day.day;
        QCOMPARE(titles, QStringList({ "2024-03-04", "2024-03-05", "2024-03-06" }));
        QCOMPARE(shown->header()->professionals()->currentText(), listShows);
        QCOMPARE(agenda()->professionalNameProvider()->state(), listShows);

        agenda()->calendarViewDateProvider()->setState(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        AgendaCalendar calendar(agenda());
        QTRY_COMPARE(calendar.shows(), AgendaCalendar::Shows::days);
        QStringList counts;
        for (const MonthDayCell& cell : calendar.daysGrid()->cells()) {
            if (cell.date >= QDate(2024, 3, 4) && cell.date <= QDate(2024, 3, 6))
                counts << cell.date.toString(Qt::ISODate) + QStringLiteral(": ")
                        + QString::number(cell.count);
        }
        QCOMPARE(counts, monthCounts);
    }

    // The month calendar: the month's counts and slots, a click on a day, the months around
    // and a failed month.
    // A save of the agenda, from whichever view, shows at once in the month calendar: the day's
    // count of appointments and its message.
    void monthCalendarFollowsTheAgendasSaves_data()
    {
        QTest::addColumn<bool>("appointment");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("message");
        QTest::newRow("a new appointment") << true << 3 << "Mercredi";
        QTest::newRow("the day's message from the day header") << false << 2 << "Fermé à 16h";
    }
    void monthCalendarFollowsTheAgendasSaves()
    {
        QFETCH(bool, appointment);
        QFETCH(int, count);
        QFETCH(QString, message);
        AgendaDayHeader* header = view()->header();
        agenda()->calendarViewDateProvider()->setState(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        AgendaCalendar calendar(agenda());
        const auto wednesday = [&calendar] { return calendar.daysGrid()->cells().value(10); };
        QTRY_COMPARE(calendar.shows(), AgendaCalendar::Shows::days);
        QCOMPARE(wednesday().count, 2);

        if (appointment) {
            Json row = rdvRow(0, "2024-03-06", "11:00", "11:30", "Salle 1");
            row.erase("id");
            QVERIFY(awaitTask(
                agenda()->agendaApiService()->saveObject(Rdv::fromJson(row), WriteKey::oneOff()))
                        .success);
        } else {
            header->messageField()->setPlainText(message);
            header->save();
        }
        QTRY_COMPARE(wednesday().count, count);
        QTRY_COMPARE(wednesday().message, message);
        QCOMPARE(calendar.shows(), AgendaCalendar::Shows::days);
    }

    void monthCalendar()
    {
        agenda()->calendarViewDateProvider()->setState(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        AgendaCalendar calendar(agenda());
        QTRY_COMPARE(calendar.shows(), AgendaCalendar::Shows::days);
        QCOMPARE(calendar.monthTitle(), QStringLiteral("mars 2024"));
        const QList<MonthDayCell>& cells = calendar.daysGrid()->cells();
        QCOMPARE(cells.first().date, QDate(2024, 2, 25));
        const MonthDayCell wednesday = cells[10];
        QCOMPARE(wednesday.date, QDate(2024, 3, 6));
        QCOMPARE(wednesday.count, 2);
        QCOMPARE(wednesday.quarters, 40);
        QCOMPARE(wednesday.message, QStringLiteral("Mercredi"));

        calendar.resize(320, 300);
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        QTest::mouseClick(calendar.daysGrid(), Qt::LeftButton, {},
            calendar.daysGrid()->cellRect(9).center().toPoint());
        QCOMPARE(agenda()->focusedDateProvider()->state().date(), QDate(2024, 3, 5));
        QCOMPARE(agenda()->selectedDateProvider()->state().date(), QDate(2024, 3, 5));

        QCOMPARE(calendar.dayMenuEntries().first(), QStringLiteral("Afficher les Rdv supprimés"));
        calendar.chooseDayMenuEntry(QDate(2024, 3, 8), calendar.dayMenuEntries().first());
        QVERIFY(agenda()->showDeletedRdvProvider()->state());
        QCOMPARE(agenda()->selectedDateProvider()->state().date(), QDate(2024, 3, 8));
        QCOMPARE(agenda()->focusedDateProvider()->state().date(), QDate(2024, 3, 5));
        QCOMPARE(calendar.dayMenuEntries().first(), QStringLiteral("Masquer les Rdv supprimés"));

        server().failNext("/agenda/client/7/prof/2/day1/2024-04-01/month", 500);
        agenda()->calendarNavigatorProvider()->goToNextMonth();
        QTRY_COMPARE(calendar.shows(), AgendaCalendar::Shows::error);
        QVERIFY(calendar.errorText().startsWith(QStringLiteral("Erreur de chargement: ")));
        QCOMPARE(calendar.monthTitle(), QStringLiteral("avril 2024"));
        agenda()->calendarNavigatorProvider()->goToPreviousMonth();
        QTRY_COMPARE(calendar.shows(), AgendaCalendar::Shows::days);
    }
};

AUMIRA_TEST(TestAgendaViews)
#include "tst_agenda_views.moc"
