/*
 * Drives the address, communication, extra information and product line sections of a record's
 * general tab, mostly for a company, against the fixture's test server. A test puts rows in the
 * server's store, calls open() to show record 9, clicks a section or row button, then takes the
 * editor from dialog() and passes it to confirm(). It then checks the stored rows, the calls the
 * server saw or the rows on screen. The helpers share the fixture and the view, so tab(),
 * actions(), dialog(), confirm() and generalDirty() work only after open(). Rows a test expects to
 * see must be in the store before that call.
 */
#include "sub_record_fixture.h"
#include "test_registry.h"

#include "data/providers/tab_notifier.h"
#include "presentation/kit/edit_field.h"
#include "presentation/pages/record/client_detail_view.h"
#include "presentation/pages/record/company_detail_view.h"
#include "presentation/widgets/record/address_dialog.h"
#include "presentation/widgets/record/communication_dialog.h"
#include "presentation/widgets/record/extra_info_dialog.h"
#include "presentation/widgets/record/general_tab_client.h"
#include "presentation/widgets/record/general_tab_company.h"
#include "presentation/widgets/record/product_line_dialog.h"
#include "presentation/widgets/record/search_result_list.h"
#include "presentation/widgets/record/section_list_card.h"
#include "presentation/widgets/record/sub_record_actions.h"
#include "presentation/widgets/record/sub_record_row.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using CompanySection = GeneralTabCompany::Section;

namespace {
// Calls on this path are counted to know when the company has loaded, so its id must stay equal to
// the 9 used in open() and child().
const std::string companyPath = "/entity/company/9";
// The update date of every row child() builds. It lies in the past, so a row an editor has stamped
// again can be told from one sent back with its old date.
const char* const companyStamp = "2024-02-02 09:30:00";

void typeCompany(EditField* field, const QString& text)
{
    // Emptied first so that the text replaces what the field held. The key clicks then go through
    // the line edit as a user's typing would, which setting the text in code does not do.
    field->lineEdit()->clear();
    QTest::keyClicks(field->lineEdit(), text);
}

// A child row of owner `resource` 9 (a contact or a company of that id).
Json child(int id, const char* resource, Json keys)
{
    Json row { { "id", id }, { "id_client", 7 }, { "is_deleted", 0 }, { "resource", resource },
        { "id_resource", 9 }, { "create_date", "2024-01-01 08:00:00" },
        { "update_date", companyStamp } };
    // Written last, so a caller's key replaces a default instead of doubling it: { "is_deleted", 1
    // } makes an inactive row out of the active one built above.
    for (auto& [key, value] : keys.items())
        row[key] = value;
    return row;
}
} // namespace

// A company's addresses, communications, extra information and product lines: what their
// editors send for a company, set against what they send for a contact; what the rows show; which
// typing marks the tab as changed; a failed deactivation.
class TestCompanySubRecords : public QObject
{
    Q_OBJECT

private:
    // Owns the server and the container the view points to, so it has to outlive m_view.
    std::unique_ptr<SubRecordFixture> m_fixture;
    std::unique_ptr<RecordDetailView> m_view;
    // Set by open() to the path of the company or the contact, and handed by confirm() to the
    // fixture, which needs it to wait for the right reload.
    std::string m_entityPath;

    testserver::TestServer& server() { return m_fixture->server(); }
    ToastRecorder& toasts() { return m_fixture->env().toasts(); }
    // The cast is not checked at run time, so this is for tests that opened a company; the contact
    // cases reach their tab through ClientDetailView.
    GeneralTabCompany& tab()
    {
        return *static_cast<CompanyDetailView*>(m_view.get())->generalTabCompany();
    }
    SubRecordActions& actions()
    {
        // qobject_cast gives null for a contact's view, which is how the owner is told apart
        // without a flag. The static_cast below relies on there being just these two kinds of
        // view.
        if (auto* company = qobject_cast<CompanyDetailView*>(m_view.get()))
            return *company->generalTabCompany()->subRecordActions();
        return *static_cast<ClientDetailView*>(m_view.get())
                    ->generalTabClient()
                    ->subRecordActions();
    }

    bool generalDirty()
    {
        // Read from the provider's state, not from a widget: the mark belongs to the tab whose id
        // the view carries.
        const TabState& tabs = m_fixture->container().tabProvider()->state();
        return tabs.openedTabs.value(tabs.indexOf(m_view->tabId())).generalDirty;
    }

    // Opens company 9 (`keys` over the fixture's), or contact 9, and waits for the reload after
    // the first frame.
    void open(bool company = true, Json keys = Json::object())
    {
        m_fixture->loadReferenceData();
        std::shared_ptr<const Entity> stored;
        if (company)
            stored = m_fixture->seedCompany(9, std::move(keys));
        else
            stored = m_fixture->seedContact(9, std::move(keys));
        // The same path serves the wait below and each later confirm(), so it must name the kind
        // of record that is opened.
        m_entityPath = company ? companyPath : "/entity/person/9";
        const AppTab tab = m_fixture->openTab(stored, company ? TabType::company : TabType::client);
        m_view.reset(RecordDetailView::create(&m_fixture->container(), tab));
        m_view->resize(1200, 900);
        m_view->show();
        // The fixture is new for each run, so the count starts at 0 and reaches 1 with the reload.
        // QTRY_COMPARE keeps the event loop turning meanwhile.
        QTRY_COMPARE(server().callCount(m_entityPath), 1);
        // Opening also ends in one log row. Waiting for it keeps that write from landing in the
        // middle of the test's own saves.
        QTRY_COMPARE(
            server().store().list("public.log", std::nullopt, {}, std::nullopt).size(), 1u);
        // Forgets what opening may have shown, so a test can compare the whole list of messages
        // with its own.
        toasts().clear();
    }

    // Call it after the click that opens the editor. The caller names the type it expects and
    // checks the pointer with QVERIFY before using it.
    template<typename Dialog> Dialog* dialog()
    {
        return SubRecordFixture::shownEditor<Dialog>(actions());
    }

    // Confirms `dialog`, waits for the save and the reload that follows it, and forgets its toast.
    void confirm(SubRecordDialog* dialog)
    {
        m_fixture->confirm(dialog, m_entityPath);
        toasts().clear();
    }

    // The row has to exist, since the result is dereferenced directly.
    Json stored(const std::string& table, int id) { return *m_fixture->storedRow(table, id); }

    // Several tests take back() of this list as the row they have just created, which holds as
    // long as the store returns rows in the order they were added.
    std::vector<Json> rows(const std::string& table) { return m_fixture->rows(table); }

    QStringList texts(CompanySection section, bool subtitles = false)
    {
        QStringList shown;
        for (const SubRecordRow* row : tab().section(section)->rows())
            shown << (subtitles ? row->data().subtitle : row->data().title);
        return shown;
    }

private slots:
    // Qt Test runs this before each test function and each of its data rows, so ids such as 60 or
    // 64 can be used again without meeting rows of an earlier run.
    void init() { m_fixture = std::make_unique<SubRecordFixture>(); }

    void cleanup()
    {
        // The view goes first because it was created with a pointer to the fixture's container.
        m_view.reset();
        m_fixture.reset();
    }

    void editedRowsPerOwner_data()
    {
        QTest::addColumn<bool>("company");
        QTest::addColumn<QString>("table");
        // True when the editor is expected to send a new update_date, false when it sends the
        // stored one back. A company differs from a contact for addresses and extra information,
        // but not for communications.
        QTest::addColumn<bool>("stamped");
        QTest::addColumn<QString>("resourceName");
        QTest::newRow("contact address") << false << "location.address" << true << "";
        QTest::newRow("company address") << true << "location.address" << false << "";
        QTest::newRow("contact extra information") << false << "public.extra_info" << true << "";
        QTest::newRow("company extra information") << true << "public.extra_info" << false << "";
        // A contact's communication takes its owner's name at every save, a company's keeps
        // the one it was created with.
        QTest::newRow("contact communication")
            << false << "person.communication" << true << "Aimé, Delorme";
        QTest::newRow("company communication")
            << true << "person.communication" << true << "Ancien Nom";
    }

    void editedRowsPerOwner()
    {
        QFETCH(bool, company);
        QFETCH(QString, table);
        QFETCH(bool, stamped);
        QFETCH(QString, resourceName);
        const std::string name = table.toStdString();
        const char* owner = company ? "company" : "person";
        // "Ancien Nom" is not the name of either owner, so a name rewritten at save shows: the
        // contact case must end with "Aimé, Delorme", the company case with the old name.
        Json row = child(60, owner, { { "value", "v" }, { "resource_name", "Ancien Nom" } });
        // Extra information names its owner with an "ex_" prefix, so the plain value set by
        // child() is replaced; the id stays 9.
        if (table == QLatin1String("public.extra_info"))
            row["resource"] = company ? "ex_company" : "ex_person";
        server().store().insert(name, row);
        open(company);
        // One number is cast to the section enum of either tab, so both enums must keep extra
        // information at 1, communications at 2 and addresses at 3. Reordering one of them would
        // open another section's editor.
        const int sectionIndex = table == QLatin1String("location.address") ? 3
            : table == QLatin1String("public.extra_info")                   ? 1
                                                                            : 2;
        SectionListCard* section = nullptr;
        if (company)
            section = tab().section(static_cast<CompanySection>(sectionIndex));
        else
            section = static_cast<ClientDetailView*>(m_view.get())
                          ->generalTabClient()
                          ->section(static_cast<GeneralTabClient::Section>(sectionIndex));
        QCOMPARE(section->rows().size(), 1);
        section->rows().first()->editButton()->click();
        // The base type is enough here, as the test confirms the editor untouched whichever of the
        // three it is.
        SubRecordDialog* editor = dialog<SubRecordDialog>();
        QVERIFY(editor);
        confirm(editor);
        // What the program sent (an activity row follows it): the server writes the update date
        // it stores itself.
        Json sent;
        // Filtering by table leaves out saves to other tables. Were several calls to match, the
        // last one in the list would be kept.
        for (const testserver::SeenCall& call : server().recentCalls("/object/save")) {
            const Json body = Json::parse(call.body);
            if (body.value("table", std::string()) == name)
                sent = body["object"];
        }
        QCOMPARE(sent.value("id", 0), 60);
        // Compares two booleans. For a company address the date sent is still 2024-02-02 09:30:00,
        // so "differs" is false and equals stamped; for a contact address it differs and both are
        // true.
        QCOMPARE(textOf(sent, "update_date") != QLatin1String(companyStamp), stamped);
        // An empty expected name means the case makes no claim about resource_name.
        if (!resourceName.isEmpty())
            QCOMPARE(textOf(sent, "resource_name"), resourceName);
    }

    void newRowsOfACompany()
    {
        server().store().insert("person.communication",
            child(61, "company", { { "key", "phone" }, { "value", "01" } }));
        server().store().insert("person.communication",
            child(62, "company", { { "key", "email" }, { "value", "a@b.fr" } }));
        server().store().insert("person.communication",
            child(63, "company", { { "key", "fax" }, { "value", "02" }, { "is_deleted", 1 } }));
        open();

        tab().section(CompanySection::addresses)->addButton()->click();
        AddressDialog* address = dialog<AddressDialog>();
        QVERIFY(address);
        QVERIFY(address->field(QStringLiteral("Note (ex: Bureau, Siège)")));
        // Confirmed with nothing typed, so an empty address is accepted and the checks below show
        // what such a row holds.
        confirm(address);
        const Json sentAddress = rows("location.address").back();
        QCOMPARE(textOf(sentAddress, "resource"), QStringLiteral("company"));
        QCOMPARE(sentAddress.value("id_resource", 0), 9);
        for (const char* key : { "street", "city", "postal_code", "province", "note" })
            QCOMPARE(textOf(sentAddress, key), QString());
        // The separators stay when the parts are empty: street and city are joined by ", ", as in
        // "Rue A, Lyon", and two empty parts leave just the comma and the space.
        QCOMPARE(texts(CompanySection::addresses), QStringList { ", " });
        QCOMPARE(texts(CompanySection::addresses, true), QStringList { " " });

        // The count takes the inactive communication in.
        tab().section(CompanySection::communications)->addButton()->click();
        CommunicationDialog* communication = dialog<CommunicationDialog>();
        QVERIFY(communication);
        typeCompany(communication->valueField(), QStringLiteral("03"));
        confirm(communication);
        const Json sentCommunication = rows("person.communication").back();
        // Rows 61, 62 and 63 are already there, so the new one gets 3. Counting the active ones
        // alone would give 2.
        QCOMPARE(sentCommunication.value("ordre", 0), 3);
        QCOMPARE(textOf(sentCommunication, "resource_name"), QStringLiteral("Atelier Brun"));
        // The default is 0, not null, so a key that is absent fails the check: these keys must be
        // present with an explicit null.
        for (const char* key : { "id_user", "priority", "isnot_modifiable" })
            QVERIFY(sentCommunication.value(key, Json(0)).is_null());

        tab().section(CompanySection::extraInfos)->addButton()->click();
        ExtraInfoDialog* info = dialog<ExtraInfoDialog>();
        QVERIFY(info);
        confirm(info);
        const Json sentInfo = rows("public.extra_info").back();
        QCOMPARE(textOf(sentInfo, "resource"), QStringLiteral("ex_company"));
        QVERIFY(sentInfo.value("description", Json(0)).is_null());
        // A list holding one empty text, not an empty list: the row is there, with a blank title.
        QCOMPARE(texts(CompanySection::extraInfos), QStringList { QString() });
    }

    void rowsOfACompany()
    {
        server().store().insert("person.communication",
            child(61, "company", { { "key", "sms" }, { "value", "06" }, { "note", "Gérant" } }));
        server().store().insert("location.address",
            child(62, "company",
                { { "street", "Rue A" }, { "city", "Lyon" }, { "note", "Siège" },
                    { "is_deleted", 1 } }));
        server().store().insert("public.extra_info",
            child(63, "ex_company",
                { { "description", "inconnue" }, { "value", "x" }, { "note", "n" },
                    { "date", "2024-05-06 00:00:00" } }));
        server().store().insert("product.item_resource",
            child(64, "company",
                { { "item_name", "Massage" }, { "category", "Soin" }, { "quantity", 2 },
                    { "total", 30.0 }, { "company", "Autre" }, { "tickler", 1 } }));
        open();
        // The raw kind, no trailing note, no total, no company text.
        QCOMPARE(texts(CompanySection::communications, true), QStringList { "Gérant (sms)" });
        QCOMPARE(texts(CompanySection::extraInfos), QStringList { "inconnue" });
        // The stored time is cut from the date, and the note "n" appears in neither the title nor
        // the subtitle.
        QCOMPARE(texts(CompanySection::extraInfos, true), QStringList { "x (2024-05-06)" });
        // Category first, then the item's name. The subtitle below gives the quantity and leaves
        // out the total of 30 and the company "Autre".
        QCOMPARE(texts(CompanySection::products), QStringList { "Soin - Massage" });
        QCOMPARE(texts(CompanySection::products, true), QStringList { "Qté: 2" });
        for (CompanySection section : { CompanySection::products, CompanySection::extraInfos,
                 CompanySection::communications })
            QVERIFY(!tab().section(section)->rows().first()->data().trailing);
        // The inactive address shows with the switch only, its subtitle line kept.
        QVERIFY(tab().section(CompanySection::addresses)->isEmptyTextShown());
        tab().showInactiveSwitch()->setChecked(true);
        // Compared without waiting, so the switch has to refill the section before setChecked()
        // returns.
        QCOMPARE(texts(CompanySection::addresses), QStringList { "Rue A, Lyon" });
        const SubRecordRow* address = tab().section(CompanySection::addresses)->rows().first();
        QVERIFY(address->data().inactive);
        QVERIFY(address->isSubtitleShown());
        // An inactive row must not have its subtitle struck out.
        QVERIFY(!address->subtitleFont().strikeOut());
    }

    void productLineOfACompany_data()
    {
        // A QVariant so that a company without a name can be a case of its own: the invalid value
        // becomes a JSON null when the company is seeded.
        QTest::addColumn<QVariant>("companyName");
        QTest::addColumn<QString>("newLineName");
        QTest::addColumn<QString>("editedLineName");
        QTest::newRow("named") << QVariant("Atelier Brun") << "Atelier Brun"
                               << "Atelier Brun";
        // Without a company name, a new line is expected to carry the text "null", while a line
        // that is edited keeps the name it had.
        QTest::newRow("unnamed") << QVariant() << "null"
                                 << "Ancien Nom";
    }

    void productLineOfACompany()
    {
        QFETCH(QVariant, companyName);
        QFETCH(QString, newLineName);
        QFETCH(QString, editedLineName);
        // The catalogue item the search has to find; it needs to be stored before "Mas" is typed.
        server().store().insert("product.item",
            { { "id", 100 }, { "id_client", 7 }, { "is_deleted", 0 }, { "name", "Massage" },
                { "price_unit_sell", 12.5 } });
        server().store().insert("product.item_resource",
            child(64, "company",
                { { "id_item", 100 }, { "item_name", "Massage" }, { "quantity", 1 },
                    { "price", 12.5 }, { "tickler", 1 }, { "resource_name", "Ancien Nom" } }));
        open(true,
            { { "name",
                companyName.isValid() ? Json(companyName.toString().toStdString()) : Json() } });

        tab().section(CompanySection::products)->addButton()->click();
        ProductLineDialog* added = dialog<ProductLineDialog>();
        QVERIFY(added);
        QVERIFY(added->favouriteButton()->toolTip().isEmpty());
        QTest::keyClicks(added->searchField(), "Mas");
        QTRY_COMPARE(added->resultList()->count(), 1);
        // Emitting the signal stands for choosing the first result, so the test does not depend on
        // where the list draws it.
        emit added->resultList()->picked(0);
        // Registered before the click below, so that the handler is in place when the entry's
        // editor opens.
        m_fixture->env().dialogOpener().whenOpens<ExtraInfoDialog>([](ExtraInfoDialog* entry) {
            typeCompany(entry->valueField(), QStringLiteral("Dos"));
            entry->acceptButton()->click();
        });
        added->addEntryButton()->click();
        // The entry is first held by the line's dialog; the stored extra information is checked
        // after the line itself is confirmed.
        QTRY_COMPARE(added->workingEntries().size(), 1);
        confirm(added);
        const Json sentLine = rows("product.item_resource").back();
        QCOMPARE(textOf(sentLine, "resource"), QStringLiteral("company"));
        QCOMPARE(sentLine.value("id_resource", 0), 9);
        QCOMPARE(sentLine.value("id_client", 0), 7);
        QCOMPARE(sentLine.value("tickler", 0), 1);
        QCOMPARE(textOf(sentLine, "resource_name"), newLineName);
        // An entry of a company's product line has its own owner kind, neither "company" nor
        // "ex_company".
        QCOMPARE(textOf(rows("public.extra_info").back(), "resource"),
            QStringLiteral("product_company"));

        tab().section(CompanySection::products)->rows().first()->editButton()->click();
        ProductLineDialog* edited = dialog<ProductLineDialog>();
        QVERIFY(edited);
        confirm(edited);
        QCOMPARE(textOf(stored("product.item_resource", 64), "resource_name"), editedLineName);
    }

    void typingMarksTheTab_data()
    {
        // The text picks the branch in the test: "search" and "Valeur" have their own, the others
        // name a field of the line's editor.
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("dirty");
        QTest::newRow("quantity") << "Quantité" << true;
        QTest::newRow("unit price") << "Prix Unitaire" << true;
        QTest::newRow("note") << "Description / Note" << true;
        QTest::newRow("product search") << "search" << false;
        QTest::newRow("entry value") << "Valeur" << false;
    }

    void typingMarksTheTab()
    {
        QFETCH(QString, field);
        QFETCH(bool, dirty);
        open();
        tab().section(CompanySection::products)->addButton()->click();
        ProductLineDialog* line = dialog<ProductLineDialog>();
        QVERIFY(line);
        if (field == QLatin1String("search")) {
            QTest::keyClicks(line->searchField(), "Ma");
        } else if (field == QLatin1String("Valeur")) {
            // Set by the handler through a reference, so the wait below must end before this
            // branch does and the variable goes out of scope.
            bool answered = false;
            m_fixture->env().dialogOpener().whenOpens<ExtraInfoDialog>(
                [this, &answered](ExtraInfoDialog* entry) {
                    typeCompany(entry->valueField(), QStringLiteral("Dos"));
                    // "Annuler", once the user agrees to drop what was typed.
                    m_fixture->env().dialogs().queueConfirmation(true);
                    entry->reject();
                    answered = true;
                });
            line->addEntryButton()->click();
            QTRY_VERIFY(answered);
        } else {
            // The note is the fallback, so a new case with an unknown label would type there
            // without failing.
            EditField* edit = field == QLatin1String("Quantité") ? line->quantityField()
                : field == QLatin1String("Prix Unitaire")        ? line->priceField()
                                                                 : line->noteField();
            typeCompany(edit, QStringLiteral("3"));
        }
        // The tab is marked while its editor holds typed work; the editor given up (once the
        // user agrees to drop what was typed in the line), the mark goes with what was typed.
        QCOMPARE(generalDirty(), dirty);
        // In the entry case the typed text was already dropped with the entry's editor, so closing
        // the line needs no answer. The other cases queue one before reject().
        if (field != QLatin1String("Valeur"))
            m_fixture->env().dialogs().queueConfirmation(true);
        line->reject();
        // The editor has to be gone before the mark is checked, since the mark lasts as long as
        // the typed work.
        QTRY_VERIFY(!actions().currentDialog());
        QTRY_VERIFY(!generalDirty());
    }

    void failedDeactivationPutsTheRowBack()
    {
        server().store().insert("location.address",
            child(62, "company", { { "street", "Rue A" }, { "city", "Lyon" } }));
        open();
        m_fixture->env().dialogs().queueConfirmation(true);
        // Set after open(), so that the failure falls on the save caused by the click and not on
        // one made while loading.
        server().failNext("/object/save", 500);
        tab().section(CompanySection::addresses)->rows().first()->toggleButton()->click();
        // The red toast tells that the failed save has been handled; the store and the row are
        // compared only then.
        QTRY_COMPARE(toasts().messages(ToasterColor::red),
            QStringList {
                "Erreur lors de l'enregistrement. Le serveur a rencontré une erreur (500)." });
        // The default of -1 keeps a missing key from passing for an active row.
        QCOMPARE(stored("location.address", 62).value("is_deleted", -1), 0);
        QCOMPARE(texts(CompanySection::addresses), QStringList { "Rue A, Lyon" });
        QVERIFY(!tab().section(CompanySection::addresses)->rows().first()->data().inactive);
    }
};

// The class has Q_OBJECT and is declared in a .cpp, so moc's output must be included after it, or
// its meta-object code would be missing at link time.
AUMIRA_TEST(TestCompanySubRecords)
#include "tst_company_sub_records.moc"
