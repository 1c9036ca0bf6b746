/*
 * Checks the administration of day types and period types, from the widgets down to the rows a
 * test server stores. Most cases follow one path: build a fixture, seed the templates, open the
 * view, wait for its first load, act through an editor or a handler, then compare the request, the
 * stored row, the toasts and the cards. Dialog answers and editor handlers are queued before the
 * action that opens the dialog. The cases on colours, names and the deleted mark build their
 * widgets directly and need no server.
 */
#include "admin_fixture.h"
#include "await_task.h"
#include "json_compare.h"
#include "test_registry.h"

#include "config/themes/fixed_palette.h"
#include "data/models/day_type.h"
#include "data/models/type_period.h"
#include "data/platform/toast_host.h"
#include "data/providers/admin_agenda_rules.h"
#include "data/providers/admin_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/edit_field.h"
#include "presentation/kit/switch_button.h"
#include "presentation/pages/admin/admin_agenda_view.h"
#include "presentation/pages/admin/day_type_card.h"
#include "presentation/pages/admin/day_type_editor_dialog.h"
#include "presentation/pages/admin/period_type_card.h"
#include "presentation/pages/admin/period_type_editor_dialog.h"
#include "presentation/widgets/admin_frame/admin_card_grid.h"
#include "presentation/widgets/admin_frame/admin_template_tab.h"
#include "presentation/widgets/admin_frame/color_field.h"
#include "presentation/widgets/admin_frame/show_deleted_switch.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <nlohmann/json.hpp>

#include <functional>

namespace {
// Day types 1 "Lundi" (08:00-17:00, 10 min) and 2 "Ancien" (deleted), period types 1 "Pause"
// and 2 "Sans marque" (no "is_deleted": counts as deleted), and tenant 8's day type 3.
void seedAgendaTemplates(AdminFixture& fixture)
{
    testserver::RowStore& store = fixture.server().store();
    // `keys` is applied over the defaults, so each call names only what differs: day 2 changes
    // "is_deleted" and nothing else.
    const auto day = [&store](int id, int tenant, const char* name, Json keys) {
        Json row { { "id", id }, { "id_client", tenant }, { "is_deleted", 0 }, { "name", name },
            { "color", "#1E88E5" }, { "key", "08:00" }, { "value", "17:00" }, { "period_time", 10 },
            { "id_scale_day", 3 }, { "id_contact", 0 }, { "is_default", 0 } };
        for (auto& [key, value] : keys.items())
            row[key] = value;
        store.insert("agenda.day", row);
    };
    day(1, AdminFixture::tenant, "Lundi", Json::object());
    day(2, AdminFixture::tenant, "Ancien", { { "is_deleted", 1 } });
    // Never expected among the cards, which show tenant 7 only.
    day(3, 8, "Autre client", Json::object());
    store.insert("agenda.type_periode",
        { { "id", 1 }, { "id_client", AdminFixture::tenant }, { "is_deleted", 0 },
            { "name", "Pause" }, { "color", "#FF9800" }, { "disable_rdv", 1 } });
    store.insert("agenda.type_periode",
        { { "id", 2 }, { "id_client", AdminFixture::tenant }, { "name", "Sans marque" } });
}

bool waitAgendaLoaded(AdminAgendaView& view)
{
    // The view loads asynchronously; its cards can be read only once it has reached its screen
    // page.
    return QTest::qWaitFor(
        [&view] { return view.page() == AdminAgendaView::Page::screen; }, TestWaits::receiptMs);
}

// Returns the names in the order the grid holds its cards, so comparisons check the sorting as
// well as the content.
QStringList cardNames(AdminTemplateTab* tab)
{
    QStringList names;
    for (QWidget* card : tab->grid()->cards())
        names.append(static_cast<AdminCard*>(card)->nameLabel()->property("text").toString());
    return names;
}

// Opens an editor through `open`, lets `fill` work in it, presses "Enregistrer" and waits until
// the save is over; the editor is closed if it stayed open.
template<typename Editor>
void saveThroughEditor(
    AdminFixture& fixture, std::function<QCoro::Task<>()> open, std::function<void(Editor*)> fill)
{
    // Registered before open() runs, because the handler works while awaitTask() below is still
    // waiting for the editor to close.
    fixture.env().dialogOpener().whenOpens<Editor>([fill = std::move(fill)](Editor* shown) {
        fill(shown);
        // A successful save closes the editor and may destroy it, so it is followed through a
        // guarded pointer from here on.
        const QPointer<Editor> editor(shown);
        editor->saveButton()->click();
        if (!QTest::qWaitFor(
                [editor] { return !editor || !editor->isSaving(); }, TestWaits::receiptMs))
            qWarning("The save did not end in time");
        // Closed past the question about what was typed.
        if (editor && editor->isVisible())
            editor->done(QDialog::Rejected);
    });
    // Returns only once the editor has closed, so callers can read the stored rows right after.
    awaitTask(open());
}
} // namespace

class TestAdminAgenda : public QObject
{
    Q_OBJECT

private slots:
    // Saves a new day type with nothing typed, to fix the defaults that the editor supplies.
    void newDayTypeSavesItsDefaults()
    {
        AdminFixture fixture;
        seedAgendaTemplates(fixture);
        AdminAgendaView view(&fixture.container());
        QVERIFY(waitAgendaLoaded(view));
        saveThroughEditor<DayTypeEditorDialog>(
            fixture, [&view] { return view._showDayTypeEditor(std::nullopt); },
            [](DayTypeEditorDialog*) {});
        const Json sent = fixture.lastSavedObject();
        // The list is compared whole: an extra, missing or reordered key fails the case.
        QStringList keys;
        for (const auto& item : sent.items())
            keys.append(QString::fromStdString(item.key()));
        QCOMPARE(keys,
            QStringList({ "id", "id_client", "id_scale_day", "id_contact", "name", "key", "value",
                "color", "period_time", "note", "is_default", "is_deleted", "userid_create",
                "update_date", "create_date" }));
        // Id 0 asks the server to create a row and give it an id.
        COMPARE_JSON(sent["id"], 0);
        // The stored row, as the server kept it.
        std::optional<Json> stored;
        for (const Json& row :
            fixture.server().store().list("agenda.day", AdminFixture::tenant, {}, std::nullopt)) {
            // The seeded day types end at id 3, so a higher id is the row just created.
            if (row.value("id", 0) > 3)
                stored = row;
        }
        QVERIFY(stored);
        COMPARE_JSON(stored->at("id_scale_day"), 1);
        COMPARE_JSON(stored->at("id_contact"), 0);
        COMPARE_JSON(stored->at("key"), "08:00");
        COMPARE_JSON(stored->at("value"), "18:00");
        COMPARE_JSON(stored->at("color"), "#999999");
        COMPARE_JSON(stored->at("period_time"), 15);
        COMPARE_JSON(stored->at("name"), "");
        COMPARE_JSON(stored->at("userid_create"), 1);
        QCOMPARE(fixture.env().toasts().messages(ToasterColor::green),
            QStringList { QStringLiteral("Type de journée enregistré") });
    }

    // Edits the deleted day type 2 and checks which stored values survive the save and which are
    // replaced.
    void editedDayTypeKeepsItsScaleAndCreationDate()
    {
        AdminFixture fixture;
        seedAgendaTemplates(fixture);
        AdminAgendaView view(&fixture.container());
        QVERIFY(waitAgendaLoaded(view));
        const DayType deleted = DayType::fromJson(*fixture.storedRow("agenda.day", 2));
        saveThroughEditor<DayTypeEditorDialog>(
            fixture, [&view, deleted] { return view._showDayTypeEditor(deleted); },
            [](DayTypeEditorDialog* editor) {
                QCOMPARE(editor->windowTitle(), QStringLiteral("Modifier Type de Journée"));
                // One press takes the seeded slot length from 10 to 15 minutes.
                editor->plusButton()->click();
                editor->defaultSwitch()->setChecked(true);
            });
        const Json sent = fixture.lastSavedObject();
        // The creation date is left out of an update, so the request cannot overwrite the stored
        // one.
        QVERIFY(!sent.contains("create_date"));
        const Json stored = *fixture.storedRow("agenda.day", 2);
        // Saving a deleted type from its editor brings it back.
        COMPARE_JSON(stored.at("is_deleted"), 0);
        // The seeded scale 3 is kept, where a new type would get 1.
        COMPARE_JSON(stored.at("id_scale_day"), 3);
        COMPARE_JSON(stored.at("period_time"), 15);
        COMPARE_JSON(stored.at("is_default"), 1);
    }

    // The buttons move by 5, and minus is disabled as soon as another step would reach 0 or less.
    void slotLengthSteps_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("minusPresses");
        QTest::addColumn<int>("plusPresses");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("minusEnabled");
        // The first press gives 5; the other two land on a disabled button, where click() does
        // nothing.
        QTest::newRow("10 down to 5, then disabled") << 10 << 3 << 0 << 5 << false;
        // 7 is not rounded to a multiple of 5: it goes to 2, and the second press has no effect.
        QTest::newRow("7 goes down once, to 2") << 7 << 2 << 0 << 2 << false;
        // Three presses add 15 to 120.
        QTest::newRow("plus has no bound") << 120 << 0 << 3 << 135 << true;
        QTest::newRow("6 goes down to 1") << 6 << 1 << 0 << 1 << false;
    }

    void slotLengthSteps()
    {
        QFETCH(int, stored);
        QFETCH(int, minusPresses);
        QFETCH(int, plusPresses);
        QFETCH(int, shown);
        QFETCH(bool, minusEnabled);
        AdminFixture fixture;
        DayType type;
        type.id = 1;
        type.periodTime = stored;
        // The editor is built without being opened through the view, so no template needs seeding.
        DayTypeEditorDialog editor(&fixture.container(), type, {});
        for (int press = 0; press < minusPresses; ++press)
            editor.minusButton()->click();
        for (int press = 0; press < plusPresses; ++press)
            editor.plusButton()->click();
        QCOMPARE(editor.periodTime(), shown);
        QCOMPARE(editor.minusButton()->isEnabled(), minusEnabled);
    }

    // The hours are accepted only as two-digit "HH:mm" texts with the end strictly after the
    // start.
    void dayHoursMustMakeAWindow_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a working day") << "08:00"
                                       << "18:00" << true;
        QTest::newRow("one-digit hour") << "8:00"
                                        << "18:00" << false;
        QTest::newRow("end before start") << "18:00"
                                          << "08:00" << false;
        // Equal hours leave a window of no length, which is refused like a reversed one.
        QTest::newRow("empty day") << "09:00"
                                   << "09:00" << false;
        QTest::newRow("not a time") << "matin"
                                    << "18:00" << false;
        QTest::newRow("with seconds") << "08:00"
                                      << "18:00:00" << false;
        QTest::newRow("empty end") << "08:00"
                                   << "" << false;
    }

    void dayHoursMustMakeAWindow()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, accepted);
        // The rule is checked on its own first, for accepted and refused hours alike.
        QCOMPARE(!AdminAgendaRules::dayHoursProblem(start, end).has_value(), accepted);
        // Only refusals go on to the editor; accepted hours are covered by the rule alone.
        if (accepted)
            return;
        // Through the editor: an amber message, nothing sent, the editor keeps what was typed.
        AdminFixture fixture;
        seedAgendaTemplates(fixture);
        AdminAgendaView view(&fixture.container());
        QVERIFY(waitAgendaLoaded(view));
        // The handler only records what it sees and the checks come after the task: a failed
        // QVERIFY inside the lambda would leave the lambda, not the test.
        bool stayedOpen = false;
        QString keptStart;
        fixture.env().dialogOpener().whenOpens<DayTypeEditorDialog>(
            [&](DayTypeEditorDialog* editor) {
                editor->startField()->setText(start);
                editor->endField()->setText(end);
                editor->saveButton()->click();
                // Leaves time for a wrong save to start or for the editor to close, before its
                // state is read.
                QTest::qWait(20);
                stayedOpen = editor->isVisible() && !editor->isSaving();
                keptStart = editor->startField()->text();
                // What was typed is dropped once the user agrees.
                fixture.env().dialogs().queueConfirmation(true);
                // Rejecting an editor with typed changes asks for confirmation, so the answer is
                // queued just before; without the close, the awaited task would not end.
                editor->reject();
            });
        awaitTask(view._showDayTypeEditor(std::nullopt));
        QVERIFY(stayedOpen);
        QCOMPARE(keptStart, start);
        // The refusal happens in the editor: the server receives no save.
        QCOMPARE(fixture.server().callCount("/object/save"), 0);
        QCOMPARE(fixture.env().toasts().messages(ToasterColor::orange).size(), 1);
    }

    // Flips the deleted switch on one tab and checks that the other tab follows.
    void oneSwitchServesBothTabs()
    {
        AdminFixture fixture;
        seedAgendaTemplates(fixture);
        AdminAgendaView view(&fixture.container());
        QVERIFY(waitAgendaLoaded(view));
        // With the switch off, the deleted day 2 and the unmarked period 2 are both hidden.
        QCOMPARE(cardNames(view.dayTypesTab()), QStringList { "Lundi" });
        QCOMPARE(cardNames(view.periodTypesTab()), QStringList { "Pause" });
        view.periodTypesTab()->deletedSwitch()->button()->click();
        // The cards are sorted by name, not by id: "Ancien" has id 2 and comes before "Lundi", id
        // 1.
        QCOMPARE(cardNames(view.dayTypesTab()), QStringList({ "Ancien", "Lundi" }));
        QCOMPARE(cardNames(view.periodTypesTab()), QStringList({ "Pause", "Sans marque" }));
        QVERIFY(view.dayTypesTab()->deletedSwitch()->button()->isChecked());
        // A period type without the flag is drawn deleted, with the restore button only.
        auto* unmarked = static_cast<AdminCard*>(view.periodTypesTab()->grid()->cards().at(1));
        // Index 1 is "Sans marque", as the names compared above show.
        QVERIFY(unmarked->isDeleted());
        QVERIFY(unmarked->action(QStringLiteral("Restaurer")));
        QVERIFY(!unmarked->action(QStringLiteral("Supprimer")));
        // The switch keeps its position for the run: a new screen opens with it on.
        AdminAgendaView reopened(&fixture.container());
        QVERIFY(waitAgendaLoaded(reopened));
        // Two day cards mean that the deleted one is shown without another click.
        QCOMPARE(cardNames(reopened.dayTypesTab()).size(), 2);
        // Leaves the switch off, as the case found it.
        fixture.container().administration()->adminAgendaShowDeletedProvider()->setState(false);
    }

    // Saves a period type, then a day type, and watches the reference data: the first save must
    // leave it alone, the second must refresh it.
    void onlyDayTypeSavesReloadTheReferenceData()
    {
        AdminFixture fixture;
        seedAgendaTemplates(fixture);
        AdminAgendaView view(&fixture.container());
        QVERIFY(waitAgendaLoaded(view));
        ReferenceDataNotifier* reference
            = fixture.container().records()->referenceDataNotifierProvider();
        // The first load has to be over before the spy is attached, otherwise its change would be
        // counted as a reload.
        QVERIFY(QTest::qWaitFor(
            [reference] { return !reference->state().isLoading; }, TestWaits::receiptMs));
        QSignalSpy referenceChanges(reference, &NotifierBase::changed);
        const TypePeriod pause = TypePeriod::fromJson(*fixture.storedRow("agenda.type_periode", 1));
        saveThroughEditor<PeriodTypeEditorDialog>(
            fixture, [&view, pause] { return view._showPeriodTypeEditor(pause); },
            [](PeriodTypeEditorDialog* editor) {
                editor->nameField()->setText(QStringLiteral("Pause midi"));
                editor->publicSwitch()->setChecked(true);
            });
        const Json storedPause = *fixture.storedRow("agenda.type_periode", 1);
        COMPARE_JSON(storedPause.at("name"), "Pause midi");
        COMPARE_JSON(storedPause.at("is_public"), 1);
        // Not touched in the editor, so the seeded 1 must come back unchanged.
        COMPARE_JSON(storedPause.at("disable_rdv"), 1);
        // An absence cannot be waited for, so the case gives an unwanted reload 50 ms to show
        // itself.
        QTest::qWait(50);
        QCOMPARE(referenceChanges.size(), 0);
        // The screen's own list is refreshed all the same, with the new name on the card.
        QVERIFY(QTest::qWaitFor(
            [&view] { return cardNames(view.periodTypesTab()).contains("Pause midi"); },
            TestWaits::receiptMs));

        const DayType monday = DayType::fromJson(*fixture.storedRow("agenda.day", 1));
        saveThroughEditor<DayTypeEditorDialog>(
            fixture, [&view, monday] { return view._showDayTypeEditor(monday); },
            [](DayTypeEditorDialog* editor) {
                editor->nameField()->setText(QStringLiteral("Lundi long"));
            });
        // Waits for at least one change rather than an exact number, since a reload may signal
        // both its start and its end.
        QVERIFY(QTest::qWaitFor(
            [&referenceChanges] { return referenceChanges.size() > 0; }, TestWaits::receiptMs));
        QVERIFY(QTest::qWaitFor(
            [&view] { return cardNames(view.dayTypesTab()).contains("Lundi long"); },
            TestWaits::receiptMs));
    }

    // Deletes through the view's handlers, first refusing the question and then agreeing to it.
    void deletionsAskAndStoreTheFlag()
    {
        AdminFixture fixture;
        seedAgendaTemplates(fixture);
        AdminAgendaView view(&fixture.container());
        QVERIFY(waitAgendaLoaded(view));
        fixture.env().dialogs().queueConfirmation(false);
        awaitTask(view._handleDelete(DayType::fromJson(*fixture.storedRow("agenda.day", 1))));
        // A refusal leaves the row as it was.
        COMPARE_JSON(fixture.storedRow("agenda.day", 1)->at("is_deleted"), 0);
        fixture.env().dialogs().queueConfirmation(true);
        awaitTask(view._handleDelete(DayType::fromJson(*fixture.storedRow("agenda.day", 1))));
        QCOMPARE(fixture.env().dialogs().confirmations().last().message,
            QStringLiteral("Voulez-vous supprimer le type 'Lundi' ?"));
        // The row stays in the store with its flag set; it is not removed.
        COMPARE_JSON(fixture.storedRow("agenda.day", 1)->at("is_deleted"), 1);
        fixture.env().dialogs().queueConfirmation(true);
        awaitTask(view._handleDeletePeriodType(
            TypePeriod::fromJson(*fixture.storedRow("agenda.type_periode", 1))));
        COMPARE_JSON(fixture.storedRow("agenda.type_periode", 1)->at("is_deleted"), 1);
        // Two messages for three attempts: the refused one shows no success.
        QCOMPARE(fixture.env().toasts().messages(ToasterColor::green),
            QStringList({ QStringLiteral("Type supprimé"), QStringLiteral("Type supprimé") }));
        // "Lundi" is now deleted like "Ancien", and with the switch off the grid has no card left.
        QVERIFY(QTest::qWaitFor([&view] { return view.dayTypesTab()->grid()->showsEmptyText(); },
            TestWaits::receiptMs));
    }

    // Checks the right on both sides: the view refuses to open, and the server refuses a save sent
    // past the view.
    void screenAndWritesNeedTheAgendaRight()
    {
        {
            // User 2 has the role "Pro", whose "menu.agenda" does not open this administration
            // screen. The inner block ends this fixture, and signs its user out, before the next
            // one is built.
            AdminFixture professional(2);
            seedAgendaTemplates(professional);
            AdminAgendaView refused(&professional.container());
            QVERIFY(refused.isRefused());
            // A refused view does not even ask for the lists.
            QCOMPARE(professional.server().callCount("/objects"), 0);
            // rawSave() goes round the application's client, so this 403 comes from the server's
            // own check.
            QCOMPARE(professional.rawSave("agenda.day", { { "id", 1 }, { "name", "x" } }), 403);
            QCOMPARE(
                professional.rawSave("agenda.type_periode", { { "id", 1 }, { "name", "x" } }), 403);
            // The refused save changed nothing in the stored row.
            COMPARE_JSON(professional.storedRow("agenda.day", 1)->at("name"), "Lundi");
        }
        AdminFixture administrator;
        seedAgendaTemplates(administrator);
        // The same kind of request passes for user 1, so the refusals above come from the user's
        // rights and not from the request's form.
        QCOMPARE(administrator.rawSave("agenda.day", { { "id", 1 }, { "name", "Mardi" } }), 200);
        COMPARE_JSON(administrator.storedRow("agenda.day", 1)->at("name"), "Mardi");
    }

    // For a text that is no colour, the card's dot turns grey while the colour field's swatch
    // turns white.
    void badColoursAreDrawnInTheDefaultColour_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("dot");
        QTest::addColumn<QColor>("swatch");
        QTest::newRow("a colour") << "#4CAF50" << QColor(0x4C, 0xAF, 0x50)
                                  << QColor(0x4C, 0xAF, 0x50);
        QTest::newRow("not a colour") << "bleu?" << FixedPalette::grey() << QColor(Qt::white);
        // A "#" colour needs at least three hexadecimal digits, so "#12" is as invalid as a word.
        QTest::newRow("half a colour") << "#12" << FixedPalette::grey() << QColor(Qt::white);
        QTest::newRow("empty") << "" << FixedPalette::grey() << QColor(Qt::white);
    }

    void badColoursAreDrawnInTheDefaultColour()
    {
        QFETCH(QString, text);
        QFETCH(QColor, dot);
        QFETCH(QColor, swatch);
        DayType day;
        day.name = QStringLiteral("Jour");
        day.isDeleted = 0;
        day.color = text;
        // Day cards, period cards and the field are given the same text, so the three must agree
        // on what a valid colour is.
        QCOMPARE(DayTypeCard(day, {}).dotColor(), dot);
        TypePeriod period;
        // Set explicitly, because a period type without the flag counts as deleted and this case
        // is about a live card.
        period.isDeleted = 0;
        period.color = text;
        QCOMPARE(PeriodTypeCard(period).dotColor(), dot);
        QCOMPARE(ColorField(QStringLiteral("Couleur"), text).swatchColor(), swatch);
    }

    // The name on a card comes from the user whose contact id matches the day type's; contact 0
    // means everyone.
    void cardNamesTheProfessional()
    {
        User pro;
        pro.key = QStringLiteral("dr.martin");
        pro.idContact = 12;
        QCOMPARE(DayTypeCard::professionalName(12, { pro }), QStringLiteral("dr.martin"));
        QCOMPARE(DayTypeCard::professionalName(0, { pro }), QStringLiteral("Tous"));
        // A user without a contact id is nobody's professional: 0 still reads "Tous".
        User withoutContact;
        withoutContact.key = QStringLiteral("accueil");
        // The user without a contact comes first in the list, so a lookup that matched on 0 would
        // answer "accueil".
        QCOMPARE(DayTypeCard::professionalName(0, { withoutContact, pro }), QStringLiteral("Tous"));
    }

    // A deleted day type is marked by a red bin, not by a word.
    void deletedDayTypeShowsABin()
    {
        DayType day;
        day.isDeleted = 1;
        const DayTypeCard card(day, {});
        // Checked before the two lines below, which use the mark.
        QVERIFY(card.deletedMark());
        QVERIFY(card.deletedMark()->text().isEmpty());
        QVERIFY(!card.deletedMark()->pixmap().isNull());
    }
};

// The class is declared in a .cpp file, so its moc output has to be included after it.
AUMIRA_TEST(TestAdminAgenda)
#include "tst_admin_agenda.moc"
