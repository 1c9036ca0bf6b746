/*
 * Drives the reminders panel against the fixture's test server and checks the cards, toasts,
 * stored rows and requests that result; the last test turns to the sidebar's view mode buttons.
 * Each test starts from a new fixture made by init(), seeds its rows, and reaches the panel
 * through panel(), which builds it on first use with a fixed clock. listWindow() then fills the
 * list. Answers to dialogs have to be queued, and server failures armed, before the call that
 * meets them. cleanup() drops the panel ahead of the fixture, because the panel points into the
 * fixture's container.
 */
#include "await_task.h"
#include "config/themes/visual_theme.h"
#include "sidebar_fixture.h"
#include "test_registry.h"

#include "config/themes/fixed_palette.h"
#include "data/models/user.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/session_notifier.h"
#include "data/providers/session_state.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/spinner_notifier.h"
#include "data/providers/view_mode.h"
#include "data/services/api_service.h"
#include "presentation/kit/switch_button.h"
#include "presentation/widgets/left_sidebar/action_button.h"
#include "presentation/widgets/left_sidebar/date_range_dialog.h"
#include "presentation/widgets/left_sidebar/reminder_card.h"
#include "presentation/widgets/left_sidebar/reminder_editor_dialog.h"
#include "presentation/widgets/left_sidebar/reminders_widget.h"
#include "presentation/widgets/left_sidebar_content.h"
#include "presentation/widgets/left_sidebar_wrapper.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

namespace {
// Tests compare the number of calls on this path before and after an action to tell whether the
// panel read its list again.
const std::string listPath = "/objects";
// A count of zero on this path is how tests show that nothing was sent for saving.
const std::string panelSavePath = "/object/save";

// Covers only the cards built so far and on the side the treated switch selects, in display order.
// A long list can therefore hold more reminders than titles.
QStringList titles(const RemindersWidget& panel)
{
    QStringList shown;
    for (const ReminderCard* card : panel.cards())
        shown << card->title();
    return shown;
}

// Null when the path was never called. In nlohmann's library value() throws on a null, so a test
// that reads a field of a request never sent fails instead of comparing a default.
Json lastBody(testserver::TestServer& server, const std::string& path)
{
    const std::optional<testserver::SeenCall> call = server.lastCall(path);
    return call ? Json::parse(call->body) : Json();
}

// The label as the screen draws it.
QImage drawnLabel(QLabel* label)
{
    // The label is grabbed from its shown window, so style sheet and parents take part in the
    // drawing. The RGB32 conversion drops alpha, which lets the helpers below compare plain colour
    // channels.
    label->window()->resize(360, 400);
    label->window()->show();
    return label->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// How many pixels of the text are clearly red.
int redPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Red has to lead both other channels by more than 80. A pixel of (200, 50, 50) counts
            // since 200 > 130; an orange (200, 130, 50) does not, since 200 is below 210. Greys,
            // with three equal channels, score nothing.
            count += pixel.red() > pixel.green() + 80 && pixel.red() > pixel.blue() + 80 ? 1 : 0;
        }
    }
    return count;
}

// The grey level of the pixel that stands farthest from the background (the top left corner):
// the ink of the text itself, antialiased pixels lying between the two.
int inkGrey(const QImage& image)
{
    // Measuring distance from the background makes this work for dark text on light and light on
    // dark. With a background of 250 and pixels of 180 and 110, the distances are 70 and 140, so
    // 110 is returned. An image of one colour returns its background.
    const int background = qGray(image.pixel(0, 0));
    int ink = background;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            if (std::abs(grey - background) > std::abs(ink - background))
                ink = grey;
        }
    }
    return ink;
}
} // namespace

// The reminders panel against the test server: what it lists and how it asks for it, its saves
// and their failures, the window dialog; and the sidebar's view selector.
class TestRemindersPanel : public QObject
{
    Q_OBJECT

private:
    // Declared before the panel so that, even without cleanup(), the panel would be destroyed
    // first: members go in reverse order.
    std::unique_ptr<SidebarFixture> m_fixture;
    std::unique_ptr<RemindersWidget> m_panel;

    testserver::TestServer& server() { return m_fixture->server(); }
    ToastRecorder& toasts() { return m_fixture->env().toasts(); }

    // Built on first call, so a test can prepare the fixture beforehand. The clock is replaced at
    // once, before any listing, because the window's dates and the overdue colour both depend on
    // the current time.
    RemindersWidget& panel()
    {
        if (!m_panel) {
            m_panel = std::make_unique<RemindersWidget>(&m_fixture->container());
            m_panel->setClock(&SidebarFixture::now);
        }
        return *m_panel;
    }

    // Thirty days back and ninety ahead, the same range the dialog test expects as defaults. It
    // waits for the listing to end, so cards can be compared on the next line.
    void listWindow() { awaitTask(panel()._fetchAndRefreshReminders(30, 90)); }

    // Returns the first card with that title, or null when none is built or the switch hides it.
    // Callers that dereference the result directly rely on having seeded a row for the current
    // side of the switch.
    ReminderCard* card(const QString& title)
    {
        for (ReminderCard* shown : panel().cards()) {
            if (shown->title() == title)
                return shown;
        }
        return nullptr;
    }

private slots:
    void init()
    {
        // The reference data is loaded before any panel exists, as panel() creates one only when a
        // test asks.
        m_fixture = std::make_unique<SidebarFixture>();
        m_fixture->loadReferenceData();
    }

    void cleanup()
    {
        // The order matters: the panel keeps a pointer to the container inside the fixture, so it
        // must be gone before the fixture is.
        m_panel.reset();
        m_fixture.reset();
    }

    // Each of the first six rows tests one rule: 2 is treated, 3 deleted, 4 another client's, 5
    // one day past the window's end. Rows 1 and 6 must be listed, and 6 also shows that a null
    // acknowledgement counts as still to do and that another creator does not hide it.
    void listsEveryReminderOfTheWindowForTheTenant()
    {
        m_fixture->seedReminder(1, { { "reminderdate", SidebarFixture::day(1).toStdString() } });
        m_fixture->seedReminder(2, { { "acknowledgereminder", 1 } });
        m_fixture->seedReminder(3, { { "is_deleted", 1 } });
        m_fixture->seedReminder(4, { { "id_client", 8 } });
        m_fixture->seedReminder(5, { { "reminderdate", SidebarFixture::day(91).toStdString() } });
        m_fixture->seedReminder(6,
            { { "acknowledgereminder", nullptr }, { "userid_create", 5 },
                { "reminderdate", SidebarFixture::day(-2).toStdString() } });
        for (int id = 100; id < 160; ++id)
            m_fixture->seedReminder(
                id, { { "reminderdate", SidebarFixture::day(3).toStdString() } });
        listWindow();

        const Json body = lastBody(server(), listPath);
        QCOMPARE(body.value("table", std::string()), std::string("public.reminder"));
        // With the clock on 15 June 2030, 30 days back gives 16 May and 90 days ahead gives 13
        // September. The condition names neither client nor acknowledgement, yet rows 4 and 2 must
        // stay out of the first list.
        QCOMPARE(QString::fromStdString(body.value("condition", std::string())),
            QStringLiteral("reminderdate BETWEEN '2030-05-16' and '2030-09-13' and (is_deleted "
                           "= 0 or is_deleted is null) order by reminderDate ASC"));
        QCOMPARE(body.value("limit", 0), ApiService::listRowCap);
        QVERIFY(!panel().isLoading());

        // To do: by date, every user's, beyond fifty.
        const QStringList toDo = titles(panel());
        // Sixty rows numbered 100 to 159, plus rows 1 and 6, make 62.
        QCOMPARE(toDo.size(), 62);
        // Row 6 was seeded last but is dated two days back, so it comes ahead of row 1, dated
        // tomorrow. Seeding order therefore cannot pass for date order.
        QCOMPARE(toDo.mid(0, 2), (QStringList { "Rappel 6", "Rappel 1" }));
        QVERIFY(card(QStringLiteral("Rappel 6"))->actionButton(QStringLiteral("Acquitter")));

        // The titles are compared right after the click with no wait, so the treated side has to
        // come from rows already read.
        panel().treatedSwitch()->click();
        QCOMPARE(titles(panel()), QStringList { "Rappel 2" });
        QVERIFY(!card(QStringLiteral("Rappel 2"))->actionButton(QStringLiteral("Acquitter")));
        QVERIFY(card(QStringLiteral("Rappel 2"))->actionButton(QStringLiteral("Supprimer")));
    }

    // A window of a thousand reminders shows a first batch of cards at once; Tab from the last
    // card built walks on into the next batch, and scrolling the list to its end builds the rest.
    void longWindowBuildsItsCardsAsTheListIsScrolled()
    {
        constexpr int count = ApiService::listRowCap;
        server().store().atomically([&] {
            for (int id = 1; id <= count; ++id)
                m_fixture->seedReminder(
                    id, { { "reminderdate", SidebarFixture::day(1).toStdString() } });
        });
        // The panel needs a real size and must be on screen, since how many cards get built
        // depends on scrolling and focus.
        panel().resize(360, 800);
        panel().show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel()));
        listWindow();
        // Leaves time for deferred work, so that a list which kept building cards unasked would
        // exceed the batch limit checked below.
        QTest::qWait(50);
        QCOMPARE(panel().listedCount(), count);
        const qsizetype first = panel().cards().size();
        QVERIFY2(
            first > 0 && first <= RemindersWidget::batchSize, qPrintable(QString::number(first)));
        // Searching the widget tree as well catches cards that were created but left out of
        // cards().
        QCOMPARE(panel().findChildren<ReminderCard*>().size(), first);

        panel().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel()));
        ReminderCard* last = panel().cards().last();
        QList<ActionButton*> actions = last->findChildren<ActionButton*>();
        QVERIFY(!actions.isEmpty());
        // Focus goes to the last button of the last card, the final tab stop within the batch.
        // Focus alone has to bring the next batch: the size is checked before Tab is pressed.
        actions.last()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(panel().cards().size() > first);
        // Qt's Tab does not move to a hidden widget, so the new card must be visible before the
        // key is sent. Indexes start at zero, so at(first) is the first card of the second batch.
        QTRY_VERIFY(panel().cards().at(first)->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(panel().cards().at(first)->isAncestorOf(QApplication::focusWidget()));

        QScrollBar* bar
            = panel().findChild<QScrollArea*>(QStringLiteral("remindersList"))->verticalScrollBar();
        // Every jump to the maximum can add cards and so push the maximum further, hence the
        // repeated reading of it. The turn limit ends the loop if building stalls, and the
        // comparison after it then fails.
        for (int turn = 0; turn < 20 * count && panel().cards().size() < count; ++turn) {
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
        }
        QCOMPARE(panel().cards().size(), count);
    }

    void cardShowsTheDayMarksAndTheCreator()
    {
        // Rows 1 and 2 fall on the clock's own day, on either side of its time, while row 3 falls
        // on the next day. Creator 9 is not among the known users, which leads to the "Inconnu" in
        // the tooltip.
        m_fixture->seedReminder(1, { { "remindertime", "11:30" }, { "userid_create", 9 } });
        m_fixture->seedReminder(2,
            { { "remindertime", "09:15" }, { "note", "Apporter le dossier" },
                { "resource_name_concerned", "Aimé Delorme" } });
        m_fixture->seedReminder(3, { { "reminderdate", SidebarFixture::day(1).toStdString() } });
        listWindow();

        ReminderCard* later = card(QStringLiteral("Rappel 1"));
        QVERIFY(later->warningIcon());
        QCOMPARE(later->dateLabel()->text(), QStringLiteral("2030-06-15 11:30"));
        // Both cards of the day carry the warning icon; only the date colour separates 11:30,
        // still to come and grey, from 09:15, already past and red.
        QCOMPARE(later->dateLabel()->palette().color(QPalette::WindowText), FixedPalette::grey());
        QCOMPARE(later->creatorIcon()->toolTip(),
            QStringLiteral("Créé par Inconnu le 2030-06-01 08:30:00"));
        ReminderCard* earlier = card(QStringLiteral("Rappel 2"));
        QVERIFY(earlier->warningIcon());
        QCOMPARE(
            earlier->dateLabel()->palette().color(QPalette::WindowText), FixedPalette::red600());
        QCOMPARE(earlier->detailTexts(),
            (QStringList { "Concerne: Aimé Delorme", "Apporter le dossier" }));
        QVERIFY(!card(QStringLiteral("Rappel 3"))->warningIcon());
    }

    void datesAreDrawnInTheirColours_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark look") << true;
        QTest::newRow("light look") << false;
    }

    // What is drawn, under the program's own look (palette and style sheet) and inside the
    // sidebar's frame, whose surface colour changes the role a label paints its text with: the
    // overdue date in red, a later one in grey.
    void datesAreDrawnInTheirColours()
    {
        QFETCH(bool, dark);
        const QPalette palette = QApplication::palette();
        const QString styleSheet = qApp->styleSheet();
        // Palette and style sheet belong to the whole application, so they are put back however
        // the test ends, including an early return from a failed check. Otherwise later tests
        // would run in this look.
        const auto restore = qScopeGuard([&] {
            qApp->setStyleSheet(styleSheet);
            QApplication::setPalette(palette);
        });
        visualThemeFor(dark ? AppTheme::dark : AppTheme::light).apply(*qApp);
        m_fixture->seedReminder(1, { { "remindertime", "11:30" } });
        m_fixture->seedReminder(2, { { "remindertime", "09:15" } });
        listWindow();
        LeftSidebarWrapper sidebar(&m_fixture->container(), &panel());
        // The panel is owned by m_panel but becomes a child inside the sidebar, and a Qt parent
        // deletes its children. This guard is declared after the sidebar, so it runs first and
        // detaches the panel; without it the panel would be deleted twice.
        const auto giveBack = qScopeGuard([this] { panel().setParent(nullptr); });

        const QImage overdue = drawnLabel(card(QStringLiteral("Rappel 2"))->dateLabel());
        // Reads pixels, not the palette, because a style sheet can override the palette's colour.
        // The threshold of 20 needs real strokes and not a few stray pixels.
        QVERIFY2(redPixels(overdue) > 20, "the overdue date is not drawn red");
        const QImage later = drawnLabel(card(QStringLiteral("Rappel 1"))->dateLabel());
        QCOMPARE(redPixels(later), 0);
        // Some tolerance is left because thin antialiased strokes may never reach the full grey.
        QVERIFY2(std::abs(inkGrey(later) - qGray(FixedPalette::grey().rgb())) < 24,
            qPrintable(QStringLiteral("ink grey %1").arg(inkGrey(later))));
    }

    void acknowledgeSavesATreatedCopyAndListsAgain()
    {
        m_fixture->seedReminder(1);
        listWindow();
        // Queued beforehand because the confirmation is asked while the call below runs.
        m_fixture->env().dialogs().queueConfirmation(true);
        awaitTask(panel()._acknowledgeReminder(panel().cards().first()->reminder()));

        QCOMPARE(m_fixture->env().dialogs().confirmations().first().title,
            QStringLiteral("Acquitter le rappel"));
        // The default of 0 makes a missing column fail, as only a stored 1 passes.
        QCOMPARE(m_fixture->storedRow("public.reminder", 1)->value("acknowledgereminder", 0), 1);
        QVERIFY(panel().cards().isEmpty());
        QCOMPARE(panel().placeholderText(), QStringLiteral("Aucun rappel actif"));
        QVERIFY(!m_fixture->container().spinnerNotifierProvider()->state().visible);
    }

    // The same card is used twice: a refusal must send nothing and leave it in place, then an
    // acceptance deletes it.
    void cancelledDeleteSavesNothing()
    {
        m_fixture->seedReminder(1);
        listWindow();
        m_fixture->env().dialogs().queueConfirmation(false);
        awaitTask(panel()._deleteReminder(panel().cards().first()->reminder()));
        QCOMPARE(server().callCount(panelSavePath), 0);

        m_fixture->env().dialogs().queueConfirmation(true);
        awaitTask(panel()._deleteReminder(panel().cards().first()->reminder()));
        // Deletion is a mark on the row, which stays in the store; the listing condition is what
        // leaves it out.
        QCOMPARE(m_fixture->storedRow("public.reminder", 1)->value("is_deleted", 0), 1);
        QVERIFY(panel().cards().isEmpty());
    }

    // A card deleted from the keyboard leaves the keyboard on its neighbour once the list is
    // back: the card that took its place, the one before when it was the last, the switch before
    // the list when none is left.
    void deletionFromTheKeyboardKeepsTheKeyboardNear_data()
    {
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("neighbour"); // -1: the switch
        // Positions are counted from zero, and the neighbour is counted in the list after
        // deletion. Deleting 1 of 0, 1, 2 moves old card 2 to place 1; deleting 2 leaves 1 as the
        // last.
        QTest::newRow("a card between two") << 3 << 1 << 1;
        QTest::newRow("the last card") << 3 << 2 << 1;
        QTest::newRow("the only card") << 1 << 0 << -1;
    }

    void deletionFromTheKeyboardKeepsTheKeyboardNear()
    {
        QFETCH(int, listed);
        QFETCH(int, deleted);
        QFETCH(int, neighbour);
        for (int id = 1; id <= listed; ++id)
            m_fixture->seedReminder(id);
        listWindow();
        RemindersWidget& shown = panel();
        shown.resize(330, 700);
        shown.show();
        shown.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&shown));
        // Null while the list is listed again.
        const auto removeButton = [&shown](int card) -> QWidget* {
            const QList<ReminderCard*> cards = shown.cards();
            return card < cards.size() ? cards.at(card)->actionButton(QStringLiteral("Supprimer"))
                                       : nullptr;
        };
        m_fixture->env().dialogs().queueConfirmation(true);
        QWidget* pressed = removeButton(deleted);
        // The button must hold the focus before Space is pressed, so that the deletion counts as
        // coming from the keyboard.
        pressed->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pressed, Qt::Key_Space);

        // The shorter list has to be back before the neighbour is looked up, as its button may not
        // exist earlier.
        QTRY_COMPARE(shown.cards().size(), listed - 1);
        QWidget* expected = neighbour < 0 ? shown.treatedSwitch() : removeButton(neighbour);
        QVERIFY(expected);
        // Focus may settle after the cards appear, so this check waits too.
        QTRY_COMPARE(QApplication::focusWidget(), expected);
    }

    void unsuccessfulSaveIsReportedAndListsNothing()
    {
        m_fixture->seedReminder(1);
        listWindow();
        const int listings = server().callCount(listPath);
        // The HTTP status is 200 and only the body's success flag says no, so the panel must read
        // the body. The server's own "Refusé" does not appear in the expected toast.
        server().replyNext(panelSavePath,
            { 200, R"({"type":"save","success":false,"message":"Refusé","data":null})" });
        awaitTask(panel()._saveReminder(panel().cards().first()->reminder(), WriteAction()));

        QCOMPARE(
            toasts().messages(ToasterColor::red), QStringList { "Erreur lors de la mise à jour" });
        QCOMPARE(server().callCount(listPath), listings);
        QVERIFY(!m_fixture->container().spinnerNotifierProvider()->state().visible);
    }

    void failedEditKeepsWhatWasTyped_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("red"); // empty: the session announcement instead
        // Every row receives the same refusal body. The 500 text reports the status and ignores
        // the body's message, while the 403 text repeats it.
        QTest::newRow("500") << 500
                             << "Erreur lors de la mise à jour. Le serveur a rencontré une "
                                "erreur (500).";
        QTest::newRow("401") << 401 << QString();
        QTest::newRow("403 with a reason")
            << 403 << "Erreur lors de la mise à jour. Rappels verrouillés";
    }

    // A failed save of the editor is told once, stores and lists nothing, and leaves the editor
    // open with what was typed; a refused session names the reminder instead.
    void failedEditKeepsWhatWasTyped()
    {
        QFETCH(int, status);
        QFETCH(QString, red);
        m_fixture->seedReminder(1);
        listWindow();
        const std::optional<Json> stored = m_fixture->storedRow("public.reminder", 1);
        const int listings = server().callCount(listPath);
        const QString typed = QStringLiteral("Rappeler après 14 h");
        // A QPointer turns null when the dialog is deleted, so the checks below fail cleanly if
        // the editor has gone.
        QPointer<ReminderEditorDialog> editor;
        // Registered before the edit starts, as the callback types and saves as soon as the editor
        // opens.
        m_fixture->env().dialogOpener().whenOpens<ReminderEditorDialog>(
            [typed, &editor](ReminderEditorDialog* dialog) {
                editor = dialog;
                dialog->noteField()->setPlainText(typed);
                dialog->_onSave();
            });
        const std::string refusal
            = R"({"type":"error","success":false,"message":"Rappels verrouillés","data":null})";
        server().replyNext(panelSavePath, { status, refusal });
        toasts().clear();
        // Kept without waiting: the task lasts as long as the editor, which must still be open for
        // the checks. It is awaited at the end, after the editor is rejected.
        QCoro::Task<> editing
            = panel()._editReminder(panel().cards().first()->reminder(), WriteAction());
        QTRY_VERIFY(editor && !editor->isSaving());

        QCOMPARE(m_fixture->storedRow("public.reminder", 1), stored);
        QCOMPARE(server().callCount(listPath), listings);
        QVERIFY(toasts().messages(ToasterColor::green).isEmpty());
        QVERIFY(!m_fixture->container().spinnerNotifierProvider()->state().visible);
        QVERIFY(!editor->isClosed());
        QCOMPARE(editor->noteField()->toPlainText(), typed);
        const bool refused
            = m_fixture->container().sessionProvider()->state() == SessionState::SessionRefused;
        // Ties the table to the session: the row without a red text, 401, must be the one that
        // leaves the session refused, and no other.
        QCOMPARE(refused, red.isEmpty());
        if (refused) {
            QVERIFY(toasts().toasts().isEmpty());
            QCOMPARE(m_fixture->container().failureReporter()->unsavedWork(),
                QStringList { "le rappel « Rappel 1 »" });
        } else {
            QCOMPARE(toasts().messages(ToasterColor::red), QStringList { red });
            // The editor shows what was typed: nothing to reopen.
            QVERIFY(!toasts().toasts().first().action);
        }
        // Leaving with unsaved text asks for confirmation, so the answer is queued before
        // reject(); the editing task can then finish.
        m_fixture->env().dialogs().queueConfirmation(true);
        editor->reject();
        awaitTask(std::move(editing));
    }

    // A new reminder saved while the server stores it and loses every reply: one row, the list
    // read again shows it, no success nor failure is shown, only that the server did not
    // confirm the save, and the editor stays open. Its next save sends that attempt again under
    // its key, and the correction made meanwhile updates the row it stored.
    void lostReplyListsWhatIsStoredAndRetriesUnderTheSameKey()
    {
        listWindow();
        const QString typed = QStringLiteral("Rappeler le fournisseur");
        QPointer<ReminderEditorDialog> editor;
        m_fixture->env().dialogOpener().whenOpens<ReminderEditorDialog>(
            [typed, &editor](ReminderEditorDialog* dialog) {
                editor = dialog;
                dialog->noteField()->setPlainText(typed);
                dialog->_onSave();
            });
        Reminder created = RemindersWidget::newReminder(
            SidebarFixture::now(), SidebarFixture::tenant, std::nullopt);
        created.subject = QStringLiteral("Fournisseur");
        created.name = created.subject;
        // Armed before the editor opens, because its callback saves at once.
        server().loseReplyAfterWriteNext(panelSavePath, 1000);
        toasts().clear();
        QCoro::Task<> editing = panel()._editReminder(created, WriteAction());
        QTRY_VERIFY(!toasts().messages(ToasterColor::orange).isEmpty());
        QTRY_VERIFY(editor && !editor->isSaving());

        // Counts in the store itself, so a duplicate row would show even if the panel listed only
        // one.
        const auto rows
            = [this] { return server().store().count("public.reminder", std::nullopt, {}); };
        QCOMPARE(rows(), std::int64_t(1));
        // The test never calls listWindow() again, so the new title shows that the panel reads its
        // list after an unconfirmed save.
        QTRY_COMPARE(titles(panel()), QStringList { "Fournisseur" });
        QVERIFY(toasts().messages(ToasterColor::green).isEmpty());
        QVERIFY(toasts().messages(ToasterColor::red).isEmpty());
        QCOMPARE(toasts().messages(ToasterColor::orange).size(), 1);
        QVERIFY(toasts()
                    .messages(ToasterColor::orange)
                    .front()
                    .contains(QStringLiteral("pas confirmé")));
        QVERIFY(!editor->isClosed());
        // Replies must arrive again before the second save, or it would end unconfirmed like the
        // first.
        server().answerNormally(panelSavePath);
        const int sent = server().callCount(panelSavePath);
        const QString corrected = QStringLiteral("Rappeler le fournisseur demain");
        editor->noteField()->setPlainText(corrected);
        editor->_onSave();
        awaitTask(std::move(editing));
        QCOMPARE(rows(), std::int64_t(1));
        const Json row
            = server().store().list("public.reminder", std::nullopt, {}, std::nullopt).front();
        QCOMPARE(row.value("note", std::string()), corrected.toStdString());
        // The lost attempt again, then the correction.
        QCOMPARE(server().callCount(panelSavePath), sent + 2);
    }

    void failedListingKeepsTheList()
    {
        m_fixture->seedReminder(1);
        listWindow();
        // Only the next listing fails. The card from the first one must survive, with the error
        // told and the loading state ended.
        server().failNext(listPath, 500);
        listWindow();
        QCOMPARE(toasts().messages(ToasterColor::red),
            QStringList { "Erreur lors de la récupération des rappels" });
        QCOMPARE(titles(panel()), QStringList { "Rappel 1" });
        QVERIFY(!panel().isLoading());
    }

    void rangeDialogCountsUnreadableDaysAsDefaults()
    {
        // The two fields cover both kinds of unreadable input: text that is no number, and nothing
        // at all.
        m_fixture->env().dialogOpener().whenOpens<DateRangeDialog>([](DateRangeDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Définir la plage des rappels"));
            dialog->beforeField()->setText(QStringLiteral("abc"));
            dialog->afterField()->setText(QString());
            dialog->accept();
        });
        awaitTask(panel()._showDateRangeDialog());

        const SettingsNotifier2* settings = m_fixture->container().appSettingsProvider();
        QCOMPARE(settings->getSetting<QString>(QStringLiteral("reminder.nbrDayBefore"), {}),
            QStringLiteral("30"));
        QCOMPARE(settings->getSetting<QString>(QStringLiteral("reminder.nbrDayAfter"), {}),
            QStringLiteral("90"));
        // The listing sent after the dialog closes must already use the replaced values, not just
        // store them.
        QVERIFY(
            QString::fromStdString(lastBody(server(), listPath).value("condition", std::string()))
                .startsWith(QStringLiteral("reminderdate BETWEEN '2030-05-16' and '2030-09-13'")));
    }

    void choosingTheRoomModeAgainWritesNoSetting()
    {
        AppContainer& container = m_fixture->container();
        // Works on a copy of the settings and sets it back whole, so the agenda starts in room
        // mode before the sidebar is built.
        SettingsState2 settings = container.appSettingsProvider()->state().value();
        settings.appSettings.rawSettings.insert(
            QStringLiteral("agenda.mode"), QStringLiteral("room"));
        container.appSettingsProvider()->setState(AsyncValue<SettingsState2>::data(settings));
        AgendaProviders* agenda = container.agenda();
        QCOMPARE(agenda->viewModeProvider()->state(), QStringLiteral("room"));
        // A day other than the clock's 15 June, so the selected date cannot match it just by being
        // today.
        const QDateTime focused(QDate(2030, 7, 1), QTime(0, 0));
        agenda->focusedDateProvider()->setState(focused);

        LeftSidebarContent sidebar(&container);
        // Created after the setup and the sidebar, so only changes caused by the click are
        // counted.
        QSignalSpy settingsChanged(container.appSettingsProvider(), &NotifierBase::changed);
        sidebar.modeButton(QStringLiteral("Salle"))->click();
        QCOMPARE(settingsChanged.count(), 0);
        QCOMPARE(server().callCount(panelSavePath), 0);
        // The click is not ignored: it still moves the selected date to the focused one and resets
        // the user to "Tous", id 0. The fallback of -1 makes a missing id fail.
        QCOMPARE(agenda->selectedDateProvider()->state(), focused);
        QCOMPARE(container.userProvider()->state()->key, QStringLiteral("Tous"));
        QCOMPARE(container.userProvider()->state()->id.value_or(-1), 0);
        QCOMPARE(agenda->viewModeProvider()->state(), QStringLiteral("room"));
    }
};

// The moc output is included below the class because Q_OBJECT is used in a .cpp file; without it
// the class's meta-object would be undefined at link time.
AUMIRA_TEST(TestRemindersPanel)
#include "tst_reminders_panel.moc"
