/*
 * Works the editors of a contact's general tab as a user does, with clicks and typed keys, and
 * compares what reaches the test server's tables, the rows shown and the notices raised. Each case
 * gets a new fixture, may fill the store, then calls open(), which shows contact 5 and waits for
 * its first read. An editor is opened from a section's add button or a row's edit button, fetched
 * with dialog() and saved with confirm(). Rows stored before open() belong to the first read; a
 * case that changes the store afterwards has to reload the tab. Failed saves and searches are set
 * up on the server just before the step that should meet them.
 */
#include "await_task.h"
#include "search_failure_rows.h"
#include "sub_record_fixture.h"
#include "test_registry.h"

#include "data/models/address.h"
#include "data/providers/app_container.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/session_notifier.h"
#include "data/providers/tab_notifier.h"
#include "data/services/detached_task.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/edit_field.h"
#include "presentation/pages/record/client_detail_view.h"
#include "presentation/widgets/message_area.h"
#include "presentation/widgets/record/address_dialog.h"
#include "presentation/widgets/record/chosen_record_line.h"
#include "presentation/widgets/record/communication_dialog.h"
#include "presentation/widgets/record/company_link_dialog.h"
#include "presentation/widgets/record/contact_edit_form.h"
#include "presentation/widgets/record/editable_section_card.h"
#include "presentation/widgets/record/extra_info_dialog.h"
#include "presentation/widgets/record/general_tab_client.h"
#include "presentation/widgets/record/general_tab_operations.h"
#include "presentation/widgets/record/relation_dialog.h"
#include "presentation/widgets/record/search_result_list.h"
#include "presentation/widgets/record/section_list_card.h"
#include "presentation/widgets/record/sub_record_actions.h"
#include "presentation/widgets/record/sub_record_row.h"
#include "presentation/widgets/record/type_ahead_search.h"
#include "presentation/widgets/snack_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>
#include <set>

using Section = GeneralTabClient::Section;

namespace {
// The same id 5 is used in open(), in the seeded rows and in the tab key "con_5"; they have to
// change together.
const std::string entityPath = "/entity/person/5";
// Addresses, communications and the program's own follow-up calls share this path. A failure set
// on it hits whichever of them comes next, and its call count includes them all.
const std::string savePath = "/object/save";

// The keys every checked sub-record row starts with; each case adds those of its own table. The
// comparisons are between lists, so the order counts as well as the presence.
const QStringList baseKeys { "id", "id_client", "is_deleted", "create_date", "update_date",
    "userid_create" };

// Gives the keys in the order the row holds them. Compared with a full list, it shows a key that
// was dropped, added or moved in what an editor sends.
QStringList keysOf(const Json& row)
{
    QStringList keys;
    for (const auto& [key, value] : row.items())
        keys << QString::fromStdString(key);
    return keys;
}

// The user picks item `index`.
void choose(ChoiceBox* box, int index)
{
    // Two steps are needed: setting the index from code does not emit `activated`, which Qt keeps
    // for a choice made by the user, so the signal is emitted by hand.
    box->comboBox()->setCurrentIndex(index);
    emit box->comboBox()->activated(index);
}

// Selecting the old text first lets the first key replace it. An empty `text` presses no key and
// so leaves the field as it was.
void typeInto(EditField* field, const QString& text)
{
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), text);
}
} // namespace

// The addresses, communications, extra information, company links and relations of a contact's
// general tab against the test server: what their editors send to each table, new and edited,
// what they refuse, their searches, and the offer to reopen an editor after a failed save.
class TestContactSubRecords : public QObject
{
    Q_OBJECT

private:
    // The view is created with the fixture's container, so it has to go first. The order of these
    // two members ensures that on destruction, and cleanup() does the same after each case.
    std::unique_ptr<SubRecordFixture> m_fixture;
    std::unique_ptr<ClientDetailView> m_view;

    // These accessors do not check for null: the first two need init() to have run, and tab()
    // needs open() as well.
    testserver::TestServer& server() { return m_fixture->server(); }
    ToastRecorder& toasts() { return m_fixture->env().toasts(); }
    GeneralTabClient& tab() { return *m_view->generalTabClient(); }

    // Looks the tab up afresh on each call, so it gives the mark as it stands at that moment.
    bool generalDirty()
    {
        const TabState& tabs = m_fixture->container().tabProvider()->state();
        return tabs.openedTabs.value(tabs.indexOf(QStringLiteral("con_5"))).generalDirty;
    }
    SubRecordActions& actions() { return *tab().subRecordActions(); }

    // `keepToasts`: the notices of the load stay recorded.
    void open(Json keys = Json::object(), bool keepToasts = false)
    {
        // Comes before the tab is opened, so that the editors find their types and choices ready.
        // A case has to store its own types before it calls open().
        m_fixture->loadReferenceData();
        const std::shared_ptr<const Contact> stored = m_fixture->seedContact(5, std::move(keys));
        const AppTab tab = m_fixture->openTab(stored);
        m_view.reset(
            static_cast<ClientDetailView*>(RecordDetailView::create(&m_fixture->container(), tab)));
        // A fixed size, so that the cases that measure positions or scroll do not depend on the
        // platform's default window.
        m_view->resize(1200, 900);
        m_view->show();
        // Shows that the request reached the server, not yet that the tab took the answer in.
        QTRY_COMPARE(server().callCount(entityPath), 1);
        // The tab starts with the seeded object and swaps it for the one read from the server, so
        // a different pointer means that the reply has been applied.
        QTRY_VERIFY(this->tab().contact() != stored);
        // The read's activity row is written too before the case goes on.
        QTRY_COMPARE(
            server().store().list("public.log", std::nullopt, {}, std::nullopt).size(), 1u);
        // Without this the notices of the load would be counted among those a case checks.
        if (!keepToasts)
            toasts().clear();
    }

    // The result may be null when no such editor shows, so each caller tests it before use.
    template<typename Dialog> Dialog* dialog()
    {
        return SubRecordFixture::shownEditor<Dialog>(actions());
    }
    // The cases read the store right after this call, so it must not return before the save is
    // through.
    void confirm(SubRecordDialog* dialog) { m_fixture->confirm(dialog, entityPath); }
    std::vector<Json> rows(const std::string& table) { return m_fixture->rows(table); }

    // Lists only the rows built so far, which for a long section can be fewer than its entries.
    QStringList rowTitles(Section section)
    {
        QStringList titles;
        for (const SubRecordRow* row : tab().section(section)->rows())
            titles << row->data().title;
        return titles;
    }

    // Phone numbers 1 to `count` of contact 5, "06 000 00001" and on, stored at once.
    void seedPhones(int count)
    {
        // One atomic step for the whole batch: the cases with long lists insert 3000 rows here.
        server().store().atomically([&] {
            for (int id = 1; id <= count; ++id)
                server().store().insert("person.communication",
                    { { "id", id }, { "id_client", 7 }, { "is_deleted", 0 },
                        { "resource", "person" }, { "id_resource", 5 }, { "ordre", id },
                        { "key", "phone" }, { "value", phone(id).toStdString() } });
        });
    }
    // The id is padded with zeros to eight digits, so phone(3000) is "06 00003000". The titles
    // thus tell which row is which.
    static QString phone(int id)
    {
        return QStringLiteral("06 %1").arg(id, 8, 10, QLatin1Char('0'));
    }

    // The e-mail is null unless given, which lets the link case check that a company without one
    // passes on a null and not an empty text.
    void insertCompany(int id, const char* name, Json email = nullptr)
    {
        server().store().insert("person.company",
            { { "id", id }, { "id_client", 7 }, { "is_deleted", 0 }, { "name", name },
                { "phone", "555-0100" }, { "email", email } });
    }

private slots:
    // Qt Test calls this before, and cleanup() after, each case and each data row, also when one
    // fails, so no store or toast carries over.
    void init() { m_fixture = std::make_unique<SubRecordFixture>(); }

    void cleanup()
    {
        m_view.reset();
        m_fixture.reset();
    }

    // Saves an untouched form first, to see what a new row holds by default, then edits that same
    // row after the store has changed under it.
    void addressNewAndEdited()
    {
        open();
        tab().section(Section::addresses)->addButton()->click();
        AddressDialog* added = dialog<AddressDialog>();
        QVERIFY(added);
        QCOMPARE(added->windowTitle(), QStringLiteral("Ajouter Adresse"));
        QVERIFY(added->field("Note (ex: Domicile, Bureau)"));
        confirm(added);
        std::vector<Json> stored = rows("location.address");
        QCOMPARE(stored.size(), 1u);
        // A reference into `stored`, used until the end of the case to find the row's id, so
        // `stored` must not be reassigned before then.
        const Json& row = stored.front();
        // The full list of keys is compared, so a field added to or dropped from the saved address
        // shows up here.
        QCOMPARE(keysOf(row),
            (baseKeys
                + QStringList { "id_type", "name_resource_associed", "street", "apartment", "floor",
                    "postal_code", "city", "province", "country", "ordre", "note", "key", "value",
                    "color", "resource", "id_resource" }));
        // Fields left alone are sent as empty text and not as null. The default is a null, so a
        // missing key fails as well.
        for (const char* key : { "street", "city", "postal_code", "province", "note" })
            QVERIFY(row.value(key, Json()) == Json(""));
        QVERIFY(row.value("resource", Json()) == Json("person"));
        QCOMPARE(row.value("id_resource", 0), 5);
        QCOMPARE(row.value("userid_create", 0), 4);
        QCOMPARE(row.value("is_deleted", -1), 0);
        // The default of 1 tells a missing key from a null one: the key has to be there and hold
        // null.
        QVERIFY(row.value("ordre", Json(1)).is_null());
        QCOMPARE(QDateTime::fromString(textOf(row, "create_date"), "yyyy-MM-dd HH:mm:ss").isValid(),
            true);
        // The title joins street and city with a comma; with both empty only the ", " is left.
        QCOMPARE(rowTitles(Section::addresses), QStringList { ", " });

        // Editing keeps the row and everything the editor does not show; typing marks the tab.
        server().store().insert("location.address",
            { { "id", row.value("id", 0) }, { "id_client", 7 }, { "is_deleted", 0 },
                { "resource", "person" }, { "id_resource", 5 }, { "street", "" },
                { "country", "France" }, { "create_date", "2024-01-01 08:00:00" } });
        // The insert above reuses the saved row's id to give it a country and an old creation
        // date. The tab still holds the earlier row, so it is read again and the case waits for
        // the country to appear before it opens the editor.
        runDetached(tab().operations()->reload(false), QStringLiteral("test::reload"));
        QTRY_VERIFY(tab().contact()->lstAddress
            && tab().contact()->lstAddress->first().country == QStringLiteral("France"));
        tab().section(Section::addresses)->rows().first()->editButton()->click();
        AddressDialog* edited = dialog<AddressDialog>();
        QVERIFY(edited);
        QCOMPARE(edited->windowTitle(), QStringLiteral("Modifier Adresse"));
        typeInto(edited->field("Rue"), "1 rue Haute");
        typeInto(edited->field("Ville"), "Lyon");
        // The mark has to be set by typing alone, before anything is saved.
        QVERIFY(generalDirty());
        toasts().clear();
        confirm(edited);
        // Only street and city were typed. Country and creation date must come back as the store
        // had them, which shows that the editor changes the row it was opened on and does not
        // build a new one from its fields.
        const Json saved = *m_fixture->storedRow("location.address", row.value("id", 0));
        QCOMPARE(textOf(saved, "street"), QStringLiteral("1 rue Haute"));
        QCOMPARE(textOf(saved, "country"), QStringLiteral("France"));
        QCOMPARE(textOf(saved, "create_date"), QStringLiteral("2024-01-01 08:00:00"));
        QCOMPARE(rowTitles(Section::addresses), QStringList { "1 rue Haute, Lyon" });
    }

    // A communication with a field of the wrong type costs its own row: the other cards show
    // their rows, and the tab says once that a row was left out.
    void anUnreadableCommunicationCostsItsRowOnly()
    {
        // Three rows with `ordre` 1 to 3. The middle one holds the number 7 where a text is
        // expected, so a reader that stops at it would lose row 43 too.
        for (int id : { 41, 42, 43 })
            server().store().insert("person.communication",
                { { "id", id }, { "id_client", 7 }, { "is_deleted", 0 }, { "resource", "person" },
                    { "id_resource", 5 }, { "ordre", id - 40 },
                    { "key", id == 42 ? Json(7) : Json("phone") },
                    { "value", "06 " + std::to_string(id) } });
        // A row in another section, to show that the unreadable communication does not empty the
        // cards beside its own.
        server().store().insert("public.extra_info",
            { { "id", 80 }, { "id_client", 7 }, { "is_deleted", 0 }, { "resource", "ex_person" },
                { "id_resource", 5 }, { "description", "Allergie" }, { "value", "Pollen" } });
        // The notice is raised while the record loads, so the toasts must be kept here.
        open(Json::object(), true);
        QCOMPARE(tab().section(Section::communications)->rows().size(), 2);
        QCOMPARE(rowTitles(Section::extraInfos), QStringList { "Allergie" });
        QCOMPARE(toasts().messages(ToasterColor::orange),
            QStringList { QStringLiteral("1 ligne illisible ignorée") });

        // "Rafraîchir" reads the record again and tells the row left out as the first read did:
        // its notice is the last toast, which no other replaces (one shows at a time).
        toasts().clear();
        // Counted from here, so that the read made by open() is not taken for the one the button
        // starts.
        const int reads = server().callCount(entityPath);
        tab().refreshButton()->click();
        QTRY_COMPARE(server().callCount(entityPath), reads + 1);
        QTRY_COMPARE(toasts().messages(ToasterColor::orange),
            QStringList { QStringLiteral("1 ligne illisible ignorée") });
        QCOMPARE(
            toasts().toasts().constLast().message, QStringLiteral("1 ligne illisible ignorée"));
        QCOMPARE(tab().section(Section::communications)->rows().size(), 2);
    }

    // Checks the rank given to a new communication, then that a kind the editor does not offer
    // survives a save in which nobody touched it.
    void communicationOrdreAndForeignKind()
    {
        // Rows 41 and 42 are live and 43 is deleted. 42 has the kind "sms", which is not among the
        // editor's choices.
        for (int id : { 41, 42, 43 })
            server().store().insert("person.communication",
                { { "id", id }, { "id_client", 7 }, { "is_deleted", id == 43 ? 1 : 0 },
                    { "resource", "person" }, { "id_resource", 5 }, { "ordre", id - 40 },
                    { "key", id == 42 ? "sms" : "phone" }, { "value", "06" } });
        open();
        tab().section(Section::communications)->addButton()->click();
        CommunicationDialog* added = dialog<CommunicationDialog>();
        QVERIFY(added);
        QCOMPARE(added->kindBox()->selectedValue().toString(), QStringLiteral("phone"));
        // The value is typed while the kind is still "phone" and the kind is changed afterwards to
        // index 1, e-mail; the row is then expected to hold the later choice.
        typeInto(added->valueField(), "a@b.fr");
        choose(added->kindBox(), 1);
        confirm(added);
        // The store lists the newest row last, which is how the one just added is found.
        const Json row = rows("person.communication").back();
        QCOMPARE(keysOf(row),
            (baseKeys
                + QStringList { "id_resource", "resource", "id_user", "note", "key", "value",
                    "priority", "ordre", "resource_name", "isnot_modifiable" }));
        // The count of all three, the inactive one included.
        QCOMPARE(row.value("ordre", 0), 3);
        QCOMPARE(textOf(row, "key"), QStringLiteral("email"));
        // The owner's name is stored with the row, written as first name, comma, last name.
        QCOMPARE(textOf(row, "resource_name"), QStringLiteral("Aimé, Delorme"));
        QCOMPARE(row.value("id_user", -1), 0);
        QCOMPARE(row.value("priority", -1), 0);
        QCOMPARE(row.value("isnot_modifiable", -1), 0);

        // A kind that is none of the six shows "other" and is kept unless one is picked.
        toasts().clear();
        // Row 43 is deleted and not shown, so index 1 is the row with id 42.
        tab().section(Section::communications)->rows().at(1)->editButton()->click();
        CommunicationDialog* foreign = dialog<CommunicationDialog>();
        QVERIFY(foreign);
        QCOMPARE(foreign->kindBox()->comboBox()->currentText(), QStringLiteral("Autre"));
        confirm(foreign);
        // The box showed "Autre" but was not touched, so the stored kind must not turn into
        // "other".
        QCOMPARE(textOf(*m_fixture->storedRow("person.communication", 42), "key"),
            QStringLiteral("sms"));
        QCOMPARE(m_fixture->storedRow("person.communication", 42)->value("ordre", 0), 2);
        toasts().clear();
        tab().section(Section::communications)->rows().at(1)->editButton()->click();
        CommunicationDialog* repicked = dialog<CommunicationDialog>();
        QVERIFY(repicked);
        // Index 2 is "fax". Now that a kind has been picked, it replaces the foreign one.
        choose(repicked->kindBox(), 2);
        confirm(repicked);
        QCOMPARE(textOf(*m_fixture->storedRow("person.communication", 42), "key"),
            QStringLiteral("fax"));
    }

    // Tab goes down a sub-record's editor as it stands, and ends on its actions from left to
    // right: "Annuler", then "Enregistrer".
    void editorTabFollowsTheScreen_data()
    {
        QTest::addColumn<Section>("section");
        QTest::newRow("communication") << Section::communications;
        QTest::newRow("address") << Section::addresses;
        QTest::newRow("extra info") << Section::extraInfos;
    }
    void editorTabFollowsTheScreen()
    {
        QFETCH(Section, section);
        open();
        tab().section(section)->addButton()->click();
        // Fetched as the base type, because the data rows open three different editors and the
        // walk needs only the two buttons they share.
        auto* editor = dialog<SubRecordDialog>();
        QVERIFY(editor);
        // The keyboard starts where an opened window puts it, the first stop of its chain, and
        // goes round with Tab.
        QWidget* first = editor->nextInFocusChain();
        // Skips what is hidden or does not take Tab. The focus chain is a ring, so the walk stops
        // at the editor itself if nothing in it fits.
        while (first != editor && !(first->isVisible() && (first->focusPolicy() & Qt::TabFocus)))
            first = first->nextInFocusChain();
        first->setFocus(Qt::TabFocusReason);
        QList<QWidget*> stops;
        // Notes the widget with the focus, presses Tab and goes on until a widget comes up a
        // second time, which closes the ring, or until none has the focus.
        for (QWidget* stop = editor->focusWidget(); stop && !stops.contains(stop);
             stop = editor->focusWidget()) {
            stops << stop;
            QTest::keyClick(stop, Qt::Key_Tab);
        }
        // More than the two buttons, so at least one field takes part in the check of positions
        // below.
        QVERIFY(stops.size() > 2);
        QCOMPARE(stops.mid(stops.size() - 2),
            (QList<QWidget*> { editor->cancelButton(), editor->acceptButton() }));
        // Each stop below the one before, or beside it on its right.
        for (qsizetype i = 1; i < stops.size(); ++i) {
            // Positions are taken in the editor's coordinates, because the stops may have
            // different parents and their own positions could not be compared.
            const QRect before(stops[i - 1]->mapTo(editor, QPoint(0, 0)), stops[i - 1]->size());
            const QRect after(stops[i]->mapTo(editor, QPoint(0, 0)), stops[i]->size());
            // Two stops are on one line when their heights overlap. With rows 10 to 39 and 12 to
            // 41 they do, and the later one must start further right; a stop starting at row 50 is
            // on a lower line, and only its top is compared.
            const bool sameLine = after.top() <= before.bottom() && before.top() <= after.bottom();
            QVERIFY2(sameLine ? after.left() > before.left() : after.top() > before.top(),
                stops[i]->metaObject()->className());
        }
        editor->reject();
    }

    void communicationLabels_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("fr") << "fr"
                            << QStringList { "Téléphone", "Courriel", "Fax", "Site Web",
                                   "Réseau Social", "Autre" };
        QTest::newRow("en") << "en"
                            << QStringList { "Phone", "Email", "Fax", "Web Site", "Social Network",
                                   "Other" };
        QTest::newRow("es") << "es"
                            << QStringList { "Teléfono", "Correo", "Fax", "Sitio Web", "Red Social",
                                   "Otro" };
        // German has no labels of its own here and is expected to show the English ones.
        QTest::newRow("de: English")
            << "de"
            << QStringList { "Phone", "Email", "Fax", "Web Site", "Social Network", "Other" };
    }

    void communicationLabels()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, labels);
        // Set before open(), so that the tab and its editor are built in this language.
        m_fixture->container().currentLocaleProvider()->setState(QLocale(language));
        open();
        tab().section(Section::communications)->addButton()->click();
        CommunicationDialog* added = dialog<CommunicationDialog>();
        QVERIFY(added);
        QStringList shown;
        for (int i = 0; i < added->kindBox()->comboBox()->count(); ++i)
            shown << added->kindBox()->comboBox()->itemText(i);
        // Closed before the comparison because a failing QCOMPARE leaves the function at once and
        // would leave the editor open.
        added->reject();
        QCOMPARE(shown, labels);
    }

    void extraInfoChoicesAndClearedDate()
    {
        // Types 91 and 93 share the alias "allergy" with different names, so the list of choices
        // has to settle which name is shown.
        for (const auto& [id, alias, name] : { std::tuple { 91, "allergy", "Allergie" },
                 std::tuple { 92, "blood", "Groupe" }, std::tuple { 93, "allergy", "Allergies" } })
            server().store().insert("public.type",
                { { "id", id }, { "id_client", 7 }, { "is_deleted", 0 },
                    { "resource", "ex_person" }, { "alias", alias }, { "name_fr", name } });
        // "hobby" is no type's alias: the row's own description must be offered as a choice, or
        // opening the editor would lose it.
        server().store().insert("public.extra_info",
            { { "id", 80 }, { "id_client", 7 }, { "is_deleted", 0 }, { "resource", "ex_person" },
                { "id_resource", 5 }, { "description", "hobby" }, { "value", "Voile" },
                { "date", "2024-06-01" }, { "ordre", 4 }, { "share", 1 } });
        open();
        QCOMPARE(rowTitles(Section::extraInfos), QStringList { "hobby" });
        tab().section(Section::extraInfos)->rows().first()->editButton()->click();
        ExtraInfoDialog* edited = dialog<ExtraInfoDialog>();
        QVERIFY(edited);
        QCOMPARE(edited->windowTitle(), QStringLiteral("Modifier Info"));
        // One choice per alias, the later name winning, then the row's own description.
        QStringList labels;
        // Value and label are put into one text, so a single comparison covers content, labels and
        // order.
        for (const TypeChoices::Choice& choice : edited->choices())
            labels << choice.value + '=' + choice.label;
        QCOMPARE(labels, (QStringList { "allergy=Allergies", "blood=Groupe", "hobby=hobby" }));
        QCOMPARE(edited->descriptionBox()->selectedValue().toString(), QStringLiteral("hobby"));
        QCOMPARE(edited->dateField()->text(), QStringLiteral("2024-06-01"));
        // Asks whether the button would show within the editor, whatever the state of the window
        // around it.
        QVERIFY(edited->dateField()->clearButton()->isVisibleTo(edited));
        edited->dateField()->clearButton()->click();
        QCOMPARE(edited->dateField()->text(), QString());
        confirm(edited);
        const Json row = *m_fixture->storedRow("public.extra_info", 80);
        QCOMPARE(keysOf(row),
            (baseKeys
                + QStringList { "id_resource", "resource", "description", "value", "note", "date",
                    "isnot_modifiable", "ordre", "share", "resource_name", "userid_update" }));
        // A cleared date is sent as an explicit null. Were the key left out, the default "kept"
        // would be returned and the check would fail.
        QVERIFY(row.value("date", Json("kept")).is_null());
        QCOMPARE(textOf(row, "description"), QStringLiteral("hobby"));
        // The rank 4 was not part of the edit and has to come back unchanged.
        QCOMPARE(row.value("ordre", 0), 4);
        QCOMPARE(tab().section(Section::extraInfos)->rows().first()->data().subtitle,
            QStringLiteral("Voile"));

        // A new row: the chosen kind, the owner's keys; the picker's range and start.
        toasts().clear();
        tab().section(Section::extraInfos)->addButton()->click();
        ExtraInfoDialog* added = dialog<ExtraInfoDialog>();
        QVERIFY(added);
        DateField* day = added->dateField();
        // Without a date the picker opens on today. It does so with 1999-12-31 set too, while
        // 2030-02-03 is taken as the start, so the picker opens on a set date only when that date
        // suits its range.
        QCOMPARE(day->pickerStart(), QDate::currentDate());
        day->setDate(QDate(1999, 12, 31));
        QCOMPARE(day->pickerStart(), QDate::currentDate());
        day->setDate(QDate(2030, 2, 3));
        QCOMPARE(day->pickerStart(), QDate(2030, 2, 3));
        // A new row has no description of its own, so the choices are "allergy" and "blood" and
        // index 1 is the latter.
        choose(added->descriptionBox(), 1);
        added->dateField()->setDate(QDate(2025, 3, 4));
        confirm(added);
        const Json fresh = rows("public.extra_info").back();
        QCOMPARE(textOf(fresh, "description"), QStringLiteral("blood"));
        QCOMPARE(textOf(fresh, "resource"), QStringLiteral("ex_person"));
        QCOMPARE(fresh.value("id_resource", 0), 5);
        QCOMPARE(textOf(fresh, "date"), QStringLiteral("2025-03-04"));
        QVERIFY(fresh.value("ordre", Json(1)).is_null());
    }

    // Follows one link from the search field to the stored row: when a search is sent, what a pick
    // shows, and which values are copied from the company, the type and the contact.
    void companyLinkSearchAndPayload()
    {
        // Both names start with "Abcd", so the search must list two. The first company has no
        // e-mail, which the link's null e-mail relies on later.
        insertCompany(60, "Abcd Conseil");
        insertCompany(61, "Abcdef Bureau", "bureau@abcdef.fr");
        // Types stored under "person" are the function choices; picking this one must store its
        // name and its id, 95.
        server().store().insert("public.type",
            { { "id", 95 }, { "id_client", 7 }, { "is_deleted", 0 }, { "resource", "person" },
                { "name_fr", "Gérant" }, { "name_en", "Manager" } });
        open();
        tab().section(Section::companies)->addButton()->click();
        CompanyLinkDialog* added = dialog<CompanyLinkDialog>();
        QVERIFY(added);
        // Refused without a company.
        added->acceptButton()->click();
        QCOMPARE(toasts().messages(ToasterColor::orange),
            QStringList { "Veuillez sélectionner une compagnie" });
        QVERIFY(added->isVisible());

        // "ab" searches nothing; "abc" then "abcd" within the wait: one search, for "abcd".
        QTest::keyClicks(added->searchField(), "ab");
        // Waits longer than the search's own delay, so that a search that was going to start for
        // "ab" would have reached the server by now.
        QTest::qWait(TypeAheadSearch::waitMs + 150);
        QCOMPARE(server().callCount("/entity/company/criteria/ab"), 0);
        QVERIFY(added->search()->results().isEmpty());
        // Both keys come within the delay, so the second one must restart it and "abc" must not be
        // searched.
        QTest::keyClicks(added->searchField(), "c");
        QTest::keyClicks(added->searchField(), "d");
        QTRY_COMPARE(server().callCount("/entity/company/criteria/abcd"), 1);
        QTRY_COMPARE(added->resultList()->count(), 2);
        // A second wait, so that a late search for "abc" or a repeated one for "abcd" would still
        // be counted.
        QTest::qWait(TypeAheadSearch::waitMs + 150);
        QCOMPARE(server().callCount("/entity/company/criteria/abc"), 0);
        QCOMPARE(server().callCount("/entity/company/criteria/abcd"), 1);

        // Emits the list's own signal, as a click on its first entry would.
        emit added->resultList()->picked(0);
        QVERIFY(added->chosenLine()->isVisibleTo(added));
        QCOMPARE(added->chosenLine()->name(), QStringLiteral("Abcd Conseil"));
        choose(added->functionBox(), 0);
        toasts().clear();
        confirm(added);
        const Json row = rows("person.contact_company").back();
        QCOMPARE(keysOf(row),
            (baseKeys
                + QStringList { "id_contact", "id_company", "function", "ordre", "id_type",
                    "contact_name", "company_name", "phone", "email", "note" }));
        QCOMPARE(row.value("id_contact", 0), 5);
        QCOMPARE(row.value("id_company", 0), 60);
        QCOMPARE(textOf(row, "function"), QStringLiteral("Gérant"));
        QCOMPARE(row.value("id_type", 0), 95);
        // The first link of a contact that has none.
        QCOMPARE(row.value("ordre", 0), -1);
        QCOMPARE(textOf(row, "contact_name"), QStringLiteral("Aimé, Delorme"));
        // Phone and e-mail are copied from the picked company into the link: the number as it
        // stands, the missing e-mail as null.
        QCOMPARE(textOf(row, "phone"), QStringLiteral("555-0100"));
        QVERIFY(row.value("email", Json("kept")).is_null());
        QCOMPARE(rowTitles(Section::companies), QStringList { "Abcd Conseil" });
    }

    // Three links to start from: one without a company to check the refusal, and one whose company
    // and function are both unknown to check what an edit leaves alone.
    void companyLinkEditCountsTheLinks()
    {
        // Link 72 has company 0, which stands for none. "Inconnue" matches no type, and company 60
        // is not in the store.
        for (int id : { 71, 72, 73 })
            server().store().insert("person.contact_company",
                { { "id", id }, { "id_client", 7 }, { "is_deleted", 0 }, { "id_contact", 5 },
                    { "id_company", id == 72 ? 0 : 60 }, { "function", "Inconnue" },
                    { "id_type", 12 }, { "ordre", 0 } });
        open();
        // A link without a company opens on the search and is refused.
        tab().section(Section::companies)->rows().at(1)->editButton()->click();
        CompanyLinkDialog* empty = dialog<CompanyLinkDialog>();
        QVERIFY(empty);
        // With no company to show, the line of the chosen one stays hidden and the user is left
        // with the search.
        QVERIFY(!empty->chosenLine()->isVisibleTo(empty));
        QCOMPARE(rowTitles(Section::companies).at(1), QStringLiteral("Compagnie"));
        empty->acceptButton()->click();
        QCOMPARE(toasts().messages(ToasterColor::orange),
            QStringList { "Veuillez sélectionner une compagnie" });
        empty->reject();

        tab().section(Section::companies)->rows().first()->editButton()->click();
        CompanyLinkDialog* edited = dialog<CompanyLinkDialog>();
        QVERIFY(edited);
        // The link carries no name and company 60 cannot be looked up, so its number is shown
        // instead.
        QCOMPARE(edited->chosenLine()->name(), QStringLiteral("Compagnie #60"));
        // A function that is no choice shows none and is kept with its typeInto.
        QVERIFY(!edited->functionBox()->selectedValue().isValid());
        toasts().clear();
        confirm(edited);
        const Json row = *m_fixture->storedRow("person.contact_company", 71);
        // The rank is the number of links less one: three links give 2 here, and a contact without
        // links gives its first one -1. Saving an edit writes it anew over the stored 0.
        QCOMPARE(row.value("ordre", 0), 2);
        QCOMPARE(textOf(row, "function"), QStringLiteral("Inconnue"));
        // Function and type id go together: as no choice was made, both stay as stored.
        QCOMPARE(row.value("id_type", 0), 12);
    }

    // A contact with thousands of phone numbers opens with a first batch of rows built; Tab from
    // the last row built walks on into the next one; scrolling the tab to its end builds the
    // rest, and a number added then shows at the end.
    void longListIsBuiltAsTheTabIsScrolled()
    {
        // Far more than one batch, so the list cannot be fully built when the tab opens.
        constexpr int count = 3000;
        seedPhones(count);
        open();
        SectionListCard* phones = tab().section(Section::communications);
        // Layouts and queued range changes settle first.
        QTest::qWait(100);
        // `listedCount` covers the entries the card knows, `rows` only those that have a widget;
        // the case rests on the difference between the two.
        QCOMPARE(phones->listedCount(), count);
        const qsizetype first = phones->rows().size();
        QVERIFY2(
            first > 0 && first <= SectionListCard::batchSize, qPrintable(QString::number(first)));
        // The other sections are empty, so each row widget found in the tab must belong to this
        // card. More would mean that rows were built without being listed.
        QCOMPARE(tab().findChildren<SubRecordRow*>().size(), first);

        m_view->activateWindow();
        // Keyboard focus only moves in an active window, so the Tab steps below would fail without
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
        SubRecordRow* last = phones->rows().last();
        // Giving the focus to the last built row is what makes the card build more. This has to
        // happen before the next Tab, or the focus would leave the list.
        last->editButton()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(phones->rows().size() > first);
        // The new rows show once the events are handled.
        QTRY_VERIFY(phones->rows().at(first)->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Within a row Tab goes from the edit button to the toggle button, and from there to the
        // next row.
        QCOMPARE(QApplication::focusWidget(), last->toggleButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // `first` was the number of rows before, so it is now the index of the first row of the
        // new batch.
        QCOMPARE(QApplication::focusWidget(), phones->rows().at(first)->editButton());

        auto* scroll = tab().findChild<QScrollArea*>();
        QScrollBar* bar = scroll->verticalScrollBar();
        // As a user drags the bar to its end as often as the tab grows.
        for (int turn = 0; turn < 20 * count && phones->rows().size() < count; ++turn) {
            // New rows make the tab longer and move the maximum, so it is read again on each turn.
            // The bound on the turns ends the loop if the list stops growing.
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
        }
        QCOMPARE(phones->rows().size(), count);
        // The last title shows that the rows were built in order up to the end, not merely that
        // there are enough of them.
        QCOMPARE(phones->rows().last()->data().title, phone(count));

        phones->addButton()->click();
        CommunicationDialog* added = dialog<CommunicationDialog>();
        QVERIFY(added);
        typeInto(added->valueField(), "07 00000000");
        confirm(added);
        // Each retry scrolls to the end again, because the added entry comes after those already
        // built and needs its row built first.
        QTRY_COMPARE(
            [&] {
                bar->setValue(bar->maximum());
                return phones->rows().size();
            }(),
            count + 1);
        QCOMPARE(phones->rows().last()->data().title, QStringLiteral("07 00000000"));
    }

    // One number of thousands edited, then the contact saved with Ctrl+S: every number stays
    // stored, and the contact's save carries them all, built as rows or not.
    void saveKeepsTheRowsNotBuilt()
    {
        constexpr int count = 3000;
        seedPhones(count);
        open();
        SectionListCard* phones = tab().section(Section::communications);
        // Makes sure that some rows are not built yet; otherwise the case would prove nothing.
        QVERIFY(phones->rows().size() < count);
        // Changes one number through its own editor, so that the contact's save must carry the new
        // value and not the one first read.
        phones->rows().first()->editButton()->click();
        CommunicationDialog* edited = dialog<CommunicationDialog>();
        QVERIFY(edited);
        typeInto(edited->valueField(), "07 11111111");
        confirm(edited);
        QCOMPARE(phones->rows().first()->data().title, QStringLiteral("07 11111111"));

        // A change to the contact's own fields, so that the shortcut has something to save.
        tab().contactCard()->startEditing();
        typeInto(tab().contactForm()->field(QStringLiteral("Ville")), "Lyon");
        m_view->saveShortcut();
        // The card leaves edit mode when the save is done, so the store may be read after this.
        QTRY_VERIFY(!tab().contactCard()->isEditing());
        const Json contact = *m_fixture->storedRow("person.contact", 5);
        QCOMPARE(textOf(contact, "city"), QStringLiteral("Lyon"));
        // The contact's row is stored as it was sent, with its list of communications inside, so
        // the list can be checked here.
        const Json sent = contact.value("lstCommunication", Json::array());
        QCOMPARE(sent.size(), std::size_t(count));
        // The first entry proves that the edit is included, and the last one that an entry whose
        // row was not built is sent too.
        QCOMPARE(textOf(sent.front(), "value"), QStringLiteral("07 11111111"));
        QCOMPARE(textOf(sent.back(), "value"), phone(count));
        const std::vector<Json> stored = rows("person.communication");
        // Also counted in the table itself, since the contact's save must neither drop nor
        // duplicate the rows stored there.
        QCOMPARE(stored.size(), std::size_t(count));
        QCOMPARE(textOf(stored.back(), "value"), phone(count));
    }

    // The shown contact may stand on either side of a relation. An edit must keep the sides as
    // stored, and a new relation puts the shown contact on side A.
    void relationSidesAndPayload()
    {
        // The contact that the search for "Abcde" must find later, with a phone and an e-mail to
        // fill in.
        m_fixture->seedContact(9,
            { { "firstname", "Jean" }, { "lastname", "Abcde" }, { "phone", "0611" },
                { "email", "jean@x.fr" } });
        // The shown contact is side B here.
        server().store().insert("person.relation",
            { { "id", 30 }, { "id_client", 7 }, { "is_deleted", 0 }, { "id_contact_a", 12 },
                { "id_contact_b", 5 }, { "contacta_name", "Paul" }, { "contactb_name", "Aimé" },
                { "relation", "Frère" }, { "autorized", 1 }, { "key", "k" }, { "ordre", 3 } });
        open();
        // The title is the other person's name; "Aimé" here would mean that the side was picked
        // wrongly.
        QCOMPARE(rowTitles(Section::relations), QStringList { "Paul" });
        tab().section(Section::relations)->rows().first()->editButton()->click();
        RelationDialog* edited = dialog<RelationDialog>();
        QVERIFY(edited);
        QCOMPARE(edited->chosenLine()->name(), QStringLiteral("Paul"));
        QVERIFY(edited->authorisedBox()->isChecked());
        edited->authorisedBox()->setChecked(false);
        confirm(edited);
        Json row = *m_fixture->storedRow("person.relation", 30);
        QCOMPARE(keysOf(row),
            (baseKeys
                + QStringList { "id_contact_a", "id_contact_b", "relation", "note", "autorized",
                    "key", "value", "contacta_name", "contactb_name", "phone", "email", "date",
                    "ordre", "userid_update" }));
        // Opened from side B, the relation still has 12 on side A and 5 on side B after the save:
        // the sides were not swapped to put the shown contact first.
        QCOMPARE(row.value("id_contact_a", 0), 12);
        QCOMPARE(textOf(row, "contacta_name"), QStringLiteral("Paul"));
        QCOMPARE(row.value("id_contact_b", 0), 5);
        QCOMPARE(textOf(row, "contactb_name"), QStringLiteral("Aimé"));
        QCOMPARE(row.value("autorized", -1), 0);
        // "k" was stored beforehand and has to survive the edit.
        QCOMPARE(textOf(row, "key"), QStringLiteral("k"));

        // A new relation: refused without a contact; the picked contact fills phone and e-mail.
        toasts().clear();
        tab().section(Section::relations)->addButton()->click();
        RelationDialog* added = dialog<RelationDialog>();
        QVERIFY(added);
        // Accepted with nobody chosen: the editor must warn and stay open, since the case goes on
        // in the same one.
        added->acceptButton()->click();
        QCOMPARE(toasts().messages(ToasterColor::orange),
            QStringList { "Veuillez sélectionner un contact" });
        // Typed before the pick, to show that the picked contact's number replaces it.
        typeInto(added->field("Téléphone"), "typed");
        QTest::keyClicks(added->searchField(), "Abcde");
        QTRY_COMPARE(added->resultList()->count(), 1);
        emit added->resultList()->picked(0);
        QCOMPARE(added->field("Téléphone")->text(), QStringLiteral("0611"));
        QCOMPARE(added->field("Courriel")->text(), QStringLiteral("jean@x.fr"));
        typeInto(added->field("Type de relation (ex: Conjoint, Père)"), "Cousin");
        added->authorisedBox()->setChecked(true);
        toasts().clear();
        confirm(added);
        row = rows("person.relation").back();
        // The shown contact, 5, becomes side A and the picked one, 9, side B, each with its name
        // as first name, comma, last name.
        QCOMPARE(row.value("id_contact_a", 0), 5);
        QCOMPARE(textOf(row, "contacta_name"), QStringLiteral("Aimé, Delorme"));
        QCOMPARE(row.value("id_contact_b", 0), 9);
        QCOMPARE(textOf(row, "contactb_name"), QStringLiteral("Jean, Abcde"));
        QCOMPARE(textOf(row, "relation"), QStringLiteral("Cousin"));
        QCOMPARE(row.value("autorized", 0), 1);
        // These keys have to be sent as null. A missing one would return the default "kept" and
        // fail.
        for (const char* key : { "key", "value", "date", "ordre" })
            QVERIFY(row.value(key, Json("kept")).is_null());
    }

    // The rows come from a shared helper and give a status, a reply body and the text expected
    // under the field.
    void failedSearchSaysSoUntilOneAnswers_data() { SearchFailureRows::add(); }

    // A picker's failed search says what failed under the field in place of the companies
    // found for the text before; a 401 raises the session announcement too. The next search
    // that answers lists its companies again.
    void failedSearchSaysSoUntilOneAnswers()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, expected);
        insertCompany(60, "Abcd Conseil");
        open();
        tab().section(Section::companies)->addButton()->click();
        CompanyLinkDialog* added = dialog<CompanyLinkDialog>();
        QVERIFY(added);
        QLabel* failure = added->search()->failureLabel();
        QTest::keyClicks(added->searchField(), "Abcd");
        // A search that succeeds comes first, so that there are results which the failure has to
        // clear away.
        QTRY_COMPARE(added->resultList()->count(), 1);
        QVERIFY(!failure->isVisible());

        const std::string path = "/entity/company/criteria/Abcde";
        // Only the path for "Abcde" is set to fail, so the text before it can still be searched at
        // the end.
        SearchFailureRows::script(server(), path, status, body);
        toasts().clear();
        // One more letter turns "Abcd" into "Abcde" and starts the search that fails.
        QTest::keyClicks(added->searchField(), "e");
        QTRY_VERIFY(failure->isVisible());
        QCOMPARE(server().callCount(path), 1);
        QCOMPARE(failure->text(), expected);
        QVERIFY(added->search()->results().isEmpty());
        QVERIFY(!added->resultList()->isVisible());
        // The session must be refused for a 401 and for no other status in the rows.
        QCOMPARE(m_fixture->container().sessionProvider()->state() == SessionState::SessionRefused,
            status == 401);
        // The message stands under the field, so no red toast may tell it a second time.
        QVERIFY(toasts().messages(ToasterColor::red).isEmpty());
        // A refused token locks the window: the next search waits for the user's sign-in.
        if (status == 401)
            return;

        QTest::keyClick(added->searchField(), Qt::Key_Backspace);
        // Removing the letter gives "Abcd" again. The count of 2 shows that the server is asked
        // anew and that the earlier results are not reused.
        QTRY_COMPARE(server().callCount("/entity/company/criteria/Abcd"), 2);
        QTRY_COMPARE(added->resultList()->count(), 1);
        QVERIFY(added->resultList()->isVisible());
        QVERIFY(!failure->isVisible());
    }

    void failedSaveOffersToReopenWithTheTypedValues()
    {
        open();
        tab().section(Section::addresses)->addButton()->click();
        AddressDialog* added = dialog<AddressDialog>();
        QVERIFY(added);
        typeInto(added->field("Rue"), "2 rue Basse");
        // Set after the typing and for one call only, so this save fails and the one from the
        // reopened editor goes through.
        server().failNext(savePath, 500);
        added->acceptButton()->click();
        QTRY_COMPARE(toasts().messages(ToasterColor::red).size(), 1);
        const ToastRecorder::Toast failure = toasts().toasts().last();
        QVERIFY(failure.action);
        QCOMPARE(failure.action->label, QStringLiteral("ROUVRIR"));
        // Nothing was stored, so the reopened editor has to save a new row.
        QVERIFY(rows("location.address").empty());
        failure.action->run();
        AddressDialog* reopened = nullptr;
        // The editor may open a little later, so each retry fetches the current dialog again; the
        // pointer is set once one is visible.
        QTRY_VERIFY((reopened = qobject_cast<AddressDialog*>(actions().currentDialog()))
            && reopened->isVisible());
        // The title still says that a row is added, because the failed row never got an id to
        // edit.
        QCOMPARE(reopened->windowTitle(), QStringLiteral("Ajouter Adresse"));
        QCOMPARE(reopened->field("Rue")->text(), QStringLiteral("2 rue Basse"));
        confirm(reopened);
        // Exactly one row: the failed attempt must not have left another behind.
        QCOMPARE(rows("location.address").size(), 1u);
        QCOMPARE(textOf(rows("location.address").front(), "street"), QStringLiteral("2 rue Basse"));
    }

    // A phone row saved while its reply is lost after the server stored it (the network layer's
    // own repeat and the program's own sending again included): one row, the record read again
    // shows it, the user is told that the server did not confirm the save (no success, no
    // failure). "ROUVRIR" first sends the lost save again under its key, which the server
    // answers with the stored row, then the typed row as the update of that row: still one row.
    void phoneRowWhoseReplyIsLostIsStoredOnce()
    {
        open();
        tab().section(Section::communications)->addButton()->click();
        CommunicationDialog* added = dialog<CommunicationDialog>();
        QVERIFY(added);
        typeInto(added->valueField(), "0611223344");
        toasts().clear();
        // Four replies are lost although the server has written the row, which uses up both the
        // repeats of the network layer and the program's own sending.
        server().loseReplyAfterWriteNext(savePath, 4);
        added->acceptButton()->click();
        QTRY_COMPARE(toasts().messages(ToasterColor::orange).size(), 1);
        QVERIFY(toasts()
                    .messages(ToasterColor::orange)
                    .front()
                    .contains(QStringLiteral("pas confirmé")));
        QVERIFY(toasts().messages(ToasterColor::red).isEmpty());
        QVERIFY(toasts().messages(ToasterColor::green).isEmpty());
        QCOMPARE(rows("person.communication").size(), 1u);
        // The titles are joined and the number counted in the whole text, so the row must show
        // once, neither missing nor doubled.
        QCOMPARE(rowTitles(Section::communications)
                     .join(QLatin1Char('|'))
                     .count(QStringLiteral("0611223344")),
            1);
        const ToastRecorder::Toast notice = toasts().toasts().last();
        QVERIFY(notice.action);
        notice.action->run();
        CommunicationDialog* reopened = nullptr;
        QTRY_VERIFY((reopened = qobject_cast<CommunicationDialog*>(actions().currentDialog()))
            && reopened->isVisible());
        QCOMPARE(reopened->valueField()->text(), QStringLiteral("0611223344"));
        confirm(reopened);
        QCOMPARE(rows("person.communication").size(), 1u);
        const int storedId = rows("person.communication").front().at("id").get<int>();
        std::vector<testserver::SeenCall> sends;
        // Other calls use the same path, so only those whose body holds the typed number are kept.
        for (const testserver::SeenCall& call : server().recentCalls(savePath)) {
            if (call.body.find("0611223344") != std::string::npos)
                sends.push_back(call);
        }
        // Four sends with a lost reply, one more under the same key after "ROUVRIR", and the
        // update of the stored row: 4 + 1 + 1 = 6.
        QCOMPARE(sends.size(), std::size_t(6));
        // A send without a key gives an empty text here, which the next check refuses.
        const std::string firstKey = sends.front().idempotencyKey.value_or(std::string());
        QVERIFY(!firstKey.empty());
        // Stops one short of the end: the first five sends must share one key, by which the server
        // knows them for the same save.
        for (std::size_t send = 0; send + 1 < sends.size(); ++send)
            QCOMPARE(sends[send].idempotencyKey.value_or(std::string()), firstKey);
        // The last send is a save of its own and needs a new key; under the old one the server
        // would answer with the stored row. The default makes a missing key fail too.
        QVERIFY(sends.back().idempotencyKey.value_or(firstKey) != firstKey);
        // The last body carries the stored row's id, which is what makes it an update and not a
        // second insert.
        QCOMPARE(Json::parse(sends.back().body).at("object").at("id").get<int>(), storedId);
    }

    // A save takes back only its own row's offer to reopen: the offer of another row not saved
    // yet, or a bar shown since (an export's "OUVRIR"), stays on show.
    void aSaveTakesBackOnlyItsOwnOffer()
    {
        open();
        // A real message area takes the place of the toast recorder here, because the case has to
        // see whether the bar is still on show.
        auto area = std::make_unique<MessageArea>(m_view.get());
        SnackBar* bar = area->snackBar();
        GeneralTabOperations* operations = tab().operations();
        // Leaves the id unset, so each address made here is saved as a new row with an offer of
        // its own.
        const auto newAddress = [](const char* street) {
            Address address;
            address.idClient = 7;
            address.resource = QStringLiteral("person");
            address.street = QString::fromUtf8(street);
            return address;
        };
        // Counts how often an offer to reopen is run. The case presses none, so it must still be 0
        // at the end.
        int reopened = 0;
        const auto reopen = [&reopened] { ++reopened; };

        server().failNext(savePath, 500);
        // The save's result is awaited, so the bar can be checked on the next line. False means
        // that it was not stored, and `reopen` is the action its bar offers.
        QVERIFY(!awaitTask(operations->saveSubItem(
            newAddress("1 rue Basse"), "location.address", WriteAction(), reopen)));
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->message(),
            QStringLiteral(
                "Erreur lors de l'enregistrement. Le serveur a rencontré une erreur (500)."));
        // Another new row saved: the first one's offer stays.
        QVERIFY(awaitTask(
            operations->saveSubItem(newAddress("2 rue Haute"), "location.address", WriteAction())));
        // The second address was saved without trouble, but the offer belongs to the first one,
        // whose typed values would be lost with the bar.
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->message(),
            QStringLiteral(
                "Erreur lors de l'enregistrement. Le serveur a rencontré une erreur (500)."));

        // A saved row whose save failed, then another bar; the row saved again leaves that bar.
        Address saved = Address::fromJson(rows("location.address").front());
        // What follows a save reaches the server first (calls of its own to the same address).
        QTRY_COMPARE(server().callCount(savePath), 4);
        // Set only once the four earlier calls are in. One still under way would use up the
        // failure in place of the save meant to meet it.
        server().failNext(savePath, 500);
        QVERIFY(
            !awaitTask(operations->saveSubItem(saved, "location.address", WriteAction(), reopen)));
        // Shown until dismissed, so that it cannot run out by itself while the next save is
        // awaited.
        area->showActionToast(ToasterColor::blue, QStringLiteral("Fichier : fiche.pdf"),
            ToastHost::untilDismissed, { QStringLiteral("OUVRIR"), [] {} });
        // This save would withdraw its own row's offer, but another bar has replaced that offer
        // and must be left alone.
        QVERIFY(awaitTask(operations->saveSubItem(saved, "location.address", WriteAction())));
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->message(), QStringLiteral("Fichier : fiche.pdf"));

        // Saved again while its own offer shows, the row takes it back.
        QTRY_COMPARE(server().callCount(savePath), 7);
        // The failure is set after the calls that follow the last save have come in, for the same
        // reason as above.
        server().failNext(savePath, 500);
        QVERIFY(
            !awaitTask(operations->saveSubItem(saved, "location.address", WriteAction(), reopen)));
        QCOMPARE(bar->message(),
            QStringLiteral(
                "Erreur lors de l'enregistrement. Le serveur a rencontré une erreur (500)."));
        // The same row is saved while its own offer is on show, so the offer has no more use and
        // the bar must go.
        QVERIFY(awaitTask(operations->saveSubItem(saved, "location.address", WriteAction())));
        QVERIFY(!bar->isVisible());
        QCOMPARE(reopened, 0);
        // The area goes first and the recorder is attached again after it, so that later notices
        // reach the recorder and not a destroyed bar.
        area.reset();
        scaffoldMessengerKey().attach(&toasts());
    }

    // A save that meets a refused token ends the session: the announcement names the work that
    // was not saved, no red notice offers a reopen that the ended session could not honour, and
    // nothing was stored.
    void refusedSessionNamesTheUnsavedWork()
    {
        open();
        tab().section(Section::addresses)->addButton()->click();
        AddressDialog* added = dialog<AddressDialog>();
        QVERIFY(added);
        typeInto(added->field("Rue"), "2 rue Basse");
        // The save itself meets the refused token, not a read before it, so there is typed work to
        // name.
        server().failNext(savePath, 401);
        toasts().clear();
        added->acceptButton()->click();
        SessionNotifier* session = m_fixture->container().sessionProvider();
        QTRY_COMPARE(session->state(), SessionState::SessionRefused);
        // No toast of any colour is allowed: the session's own announcement takes their place.
        QVERIFY(toasts().toasts().isEmpty());
        const QStringList unsaved = m_fixture->container().failureReporter()->unsavedWork();
        QCOMPARE(unsaved.size(), 1);
        // Only the start is compared; the name of the record follows the opening quotation mark.
        QVERIFY2(unsaved.front().startsWith(QStringLiteral("un élément de la fiche « ")),
            qPrintable(unsaved.front()));
        QCOMPARE(rows("location.address").size(), 0u);
    }
};

AUMIRA_TEST(TestContactSubRecords)
#include "tst_contact_sub_records.moc"
