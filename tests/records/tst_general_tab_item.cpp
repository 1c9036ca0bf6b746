/*
 * Drives a product's general tab from the keyboard and its buttons, then checks the outcome in the
 * test server's store, the toasts and the server's call counts. Nearly all tests go through
 * open(), which stores product 9, opens it in a tab and returns once the first reload has settled.
 * From there a test edits the form and saves, cancels or reloads. The fixture owns the server, the
 * container and the recorded toasts and dialogs, so the view built on it has to be destroyed
 * first.
 */
#include "await_task.h"
#include "record_fixture.h"
#include "test_registry.h"

#include "data/models/item.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/session_notifier.h"
#include "data/providers/tab_notifier.h"
#include "data/services/entity_api_service.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/edit_area.h"
#include "presentation/kit/edit_field.h"
#include "presentation/pages/record/product_detail_view.h"
#include "presentation/widgets/record/editable_section_card.h"
#include "presentation/widgets/record/general_tab_item.h"
#include "presentation/widgets/record/general_tab_operations.h"
#include "presentation/widgets/record/info_grid.h"
#include "presentation/widgets/record/info_row.h"
#include "presentation/widgets/record/product_edit_form.h"
#include "presentation/widgets/record/record_header.h"
#include "presentation/widgets/record/section_list_card.h"
#include "presentation/widgets/record/sub_record_row.h"
#include "presentation/widgets/record/warranty_units.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using ItemSection = GeneralTabItem::Section;

namespace {
// The number of calls to this path tells reloads apart: open() leaves it at 1, a successful save
// brings it to 2, and a failed save leaves it at 1. The id has to match the row that open() stores
// and the one stored() reads.
const std::string itemEntityPath = "/entity/product/9";
const char* const itemStamp = "2024-03-02 11:00:00";

} // namespace

// A product's general tab against the test server: the warranty units, the prices as the form
// shows and sends them, the card's save and its failures, the reload, and the deactivation of
// the product's child records.
class TestGeneralTabItem : public QObject
{
    Q_OBJECT

private:
    // Declared before the view because members are destroyed in reverse order: the view keeps a
    // pointer to the fixture's container and must not outlive it.
    std::unique_ptr<RecordFixture> m_fixture;
    std::unique_ptr<ProductDetailView> m_view;
    // Only the id is kept. The notifier replaces the tab's state as it changes, so the tests look
    // the tab up again by this id each time they need it.
    QString m_tabId;

    // These shortcuts dereference the fixture, so they work only between init() and cleanup().
    TabNotifier& tabs() { return *m_fixture->container().tabProvider(); }
    testserver::TestServer& server() { return m_fixture->server(); }
    ToastRecorder& toasts() { return m_fixture->env().toasts(); }
    // Usable only after open(), which creates the view; form() depends on it in turn.
    GeneralTabItem& tab() { return *m_view->generalTabItem(); }
    ProductEditForm& form() { return *tab().editForm(); }

    // Reads the mark from the shared tab state, not from the widget. value() yields a default tab
    // if the position is out of range, so a closed tab would read as a default one without an
    // assertion.
    bool generalDirty()
    {
        return tabs().state().openedTabs.value(tabs().state().indexOf(m_tabId)).generalDirty;
    }

    // Stores product 9 (`keys` over a plain one, less the key `without`), opens it and waits for
    // the silent reload.
    void open(Json keys = Json::object(), const char* without = nullptr)
    {
        // The base row has price_unit_buy present but null. That differs from a row without the
        // key, which a test gets by passing the name in `without`.
        Json row { { "id", 9 }, { "id_client", 7 }, { "is_deleted", 0 },
            { "create_date", "2024-03-01 10:00:00" }, { "update_date", itemStamp },
            { "userid_create", 4 }, { "name", "Massage" }, { "ref", "M-1" },
            { "price_unit_sell", 12.5 }, { "price_unit_buy", nullptr }, { "warranty", 2 },
            { "warranty_unit", "Month" }, { "color", "bleu" } };
        // Whole values are replaced, without merging inside them, so { "warranty_unit", "months" }
        // overrides just "Month" and leaves the other keys of the base row alone.
        for (auto& [key, value] : keys.items())
            row[key] = value;
        // The removal comes last, so it wins even over a key that was also given in `keys`.
        if (without)
            row.erase(without);
        // The server needs the row before the tab opens, because opening leads to a fetch of the
        // same product.
        server().store().insert("product.item", row);
        // The tab starts from an Item built here, without asking the server. This copy keeps the
        // first entity pointer, which is compared further down to see that the reload has replaced
        // it.
        const AppTab tab = m_fixture->openTab(
            std::make_shared<const Item>(Item::fromJson(row)), TabType::product);
        m_tabId = tab.id;
        // The cast is unchecked: it relies on create() building a ProductDetailView for a tab of
        // type product.
        m_view.reset(static_cast<ProductDetailView*>(
            RecordDetailView::create(&m_fixture->container(), tab)));
        m_view->resize(1200, 900);
        m_view->show();
        // Three waits, since each covers a different moment: the server has received the fetch,
        // the log entry caused by opening is stored, and the answer has reached the tab state.
        // Typing before the last one could collide with the reload.
        QTRY_COMPARE(server().callCount(itemEntityPath), 1);
        QTRY_COMPARE(
            server().store().list("public.log", std::nullopt, {}, std::nullopt).size(), 1u);
        // This compares shared pointers, so a reloaded entity counts as new even when its content
        // equals the first one.
        QTRY_VERIFY(
            tabs().state().openedTabs.value(tabs().state().indexOf(m_tabId)).entity != tab.entity);
        // Toasts from the opening are dropped, so later comparisons of whole message lists see
        // just what the test itself caused.
        toasts().clear();
    }

    // Replaces the field's text with real key events, as a user would, so input checks apply:
    // "1a2" typed into the warranty ends as "12". Selecting everything first makes the first key
    // overwrite the old text.
    void typeInto(EditField* field, const QString& text)
    {
        field->lineEdit()->selectAll();
        // keyClicks() with an empty string sends no key at all and would leave the old text in
        // place, so clearing is done with Delete on the selection.
        if (text.isEmpty())
            QTest::keyClick(field->lineEdit(), Qt::Key_Delete);
        else
            QTest::keyClicks(field->lineEdit(), text);
    }

    // Returns a copy, so a value taken before a save stays a snapshot to compare with the row
    // afterwards. Product 9 must exist in the store.
    Json stored() { return *m_fixture->storedRow("product.item", 9); }

    // Saves the card; answers whether it left edit mode.
    bool saveCard()
    {
        // A failing save may end in an exception. It is swallowed because the tests judge the
        // outcome by the edit mode, the toasts and the store. Call startEditing() first, as a card
        // that never was in edit mode says nothing about the save.
        try {
            awaitTask(tab().productCard()->save());
        } catch (const std::exception&) { }
        return !tab().productCard()->isEditing();
    }

private slots:
    // Qt Test runs this before each test function and again for each data row, so call counts,
    // stored rows and toasts begin afresh every time.
    void init() { m_fixture = std::make_unique<RecordFixture>(); }

    void cleanup()
    {
        // The view goes first, while the container it points to still exists.
        m_view.reset();
        m_fixture.reset();
    }

    // Known words match whatever their case, but only as whole words: "YEARS" becomes "years",
    // while "months" is not among the known units and falls back to "s.o", just like an empty or
    // absent unit.
    void unitNormalisation_data()
    {
        QTest::addColumn<QVariant>("unit");
        QTest::addColumn<QString>("code");
        QTest::newRow("S/O") << QVariant("S/O") << "s.o";
        QTest::newRow("s/o") << QVariant("s/o") << "s.o";
        QTest::newRow("Month") << QVariant("Month") << "month";
        QTest::newRow("YEARS") << QVariant("YEARS") << "years";
        QTest::newRow("day") << QVariant("day") << "day";
        QTest::newRow("unknown word") << QVariant("months") << "s.o";
        QTest::newRow("empty") << QVariant("") << "s.o";
        QTest::newRow("absent") << QVariant() << "s.o";
    }

    // An invalid QVariant stands for an absent unit and is turned into nullopt, which keeps it
    // distinct from the row with an empty string.
    void unitNormalisation()
    {
        QFETCH(QVariant, unit);
        QFETCH(QString, code);
        QCOMPARE(WarrantyUnits::normalize(
                     unit.isValid() ? std::optional<QString>(unit.toString()) : std::nullopt),
            code);
    }

    // The child records are inserted before open() so that the tab's first load finds them. Row 50
    // has a value but no description, and its title must then be "Info"; row 51 is deleted and
    // must not be listed.
    void showsTheProduct()
    {
        server().store().insert("public.extra_info",
            { { "id", 50 }, { "id_client", 7 }, { "is_deleted", 0 }, { "resource", "ex_product" },
                { "id_resource", 9 }, { "value", "x" } });
        server().store().insert("public.extra_info",
            { { "id", 51 }, { "id_client", 7 }, { "is_deleted", 1 }, { "resource", "ex_product" },
                { "id_resource", 9 }, { "description", "vieux" } });
        // Three gaps at once: an empty name, a null reference and an unknown unit, each with its
        // own substitute text or code below.
        open({ { "name", "" }, { "ref", nullptr }, { "warranty_unit", "months" } });
        QCOMPARE(tab().header()->fullname(), QStringLiteral("Produit sans nom"));
        QCOMPARE(tab().header()->boxValue(QStringLiteral("Référence")), QStringLiteral("---"));
        InfoGrid* details = tab().detailsView();
        // 12.5 is shown with two decimals and the currency sign, whereas the null buy price gives
        // an empty text and no "0.00$".
        QCOMPARE(details->row(QStringLiteral("Prix Vente"))->value(), QStringLiteral("12.50$"));
        QCOMPARE(details->row(QStringLiteral("Prix Achat"))->value(), QString());
        // The stored unit in the read view, the normalised one in the form.
        QCOMPARE(details->row(QStringLiteral("Garantie"))->value(), QStringLiteral("2 months"));
        // The form's own selection and the box must agree, so both are checked.
        QCOMPARE(form().selectedUnit(), QStringLiteral("s.o"));
        QCOMPARE(form().unitBox()->selectedValue().toString(), QStringLiteral("s.o"));
        QCOMPARE(details->row(QStringLiteral("Description"))->value(),
            QStringLiteral("Aucune description"));
        // Only the active child records; no add, no edit, no restore.
        SectionListCard* infos = tab().section(ItemSection::extraInfos);
        QCOMPARE(infos->rows().size(), 1);
        QCOMPARE(infos->rows().first()->data().title, QStringLiteral("Info"));
        QVERIFY(!infos->rows().first()->editButton()->isEnabled());
        QVERIFY(!infos->addButton()->isEnabled());
        QVERIFY(tab().section(ItemSection::addresses)->isEmptyTextShown());
        QVERIFY(!tab().deactivateButton()->isEnabled());
    }

    // The same price has two texts: two decimals when the form is filled on opening, and the
    // shortest form with at least one decimal after a cancel. So 12 opens as "12.00" and comes
    // back as "12.0".
    void priceFormats_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("cancelled");
        QTest::newRow("12.5") << 12.5 << "12.50"
                              << "12.5";
        QTest::newRow("12") << 12.0 << "12.00"
                            << "12.0";
    }

    // Cancelling has to restore the stored price over the typed 99 and clear the tab's dirty mark,
    // even though the restored text is spelled differently from the one first shown.
    void priceFormats()
    {
        QFETCH(double, price);
        QFETCH(QString, opened);
        QFETCH(QString, cancelled);
        open({ { "price_unit_sell", price } });
        EditField* sell = form().field(QStringLiteral("Prix Vente"));
        QCOMPARE(sell->text(), opened);
        tab().productCard()->startEditing();
        typeInto(sell, QStringLiteral("99"));
        QVERIFY(generalDirty());
        tab().productCard()->cancel();
        QCOMPARE(sell->text(), cancelled);
        QVERIFY(!generalDirty());
    }

    // The second column is the text expected in the store. A null QString marks a price the card
    // must refuse, while "" is a valid outcome: the emptied price is written as empty.
    void cardSave_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("point") << "14.25"
                               << "14.25";
        QTest::newRow("comma") << "14,25"
                               << "14.25";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("not a number") << "abc" << QString();
    }

    void cardSave()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        // A product with a buy price: what is typed over it is written, an empty field too.
        open({ { "price_unit_buy", 3.5 } });
        // Taken after open() and before any typing, as the reference for the keys that the save
        // must leave alone.
        const Json before = stored();
        tab().productCard()->startEditing();
        typeInto(form().field(QStringLiteral("Prix Achat")), typed);
        // Digits only in the warranty.
        typeInto(form().warrantyField(), QStringLiteral("1a2"));
        QCOMPARE(form().warrantyField()->text(), QStringLiteral("12"));
        const bool left = saveCard();
        // isNull() and not isEmpty(): the "empty" row expects "" in the store and has to take the
        // success path below.
        if (sent.isNull()) {
            QVERIFY(!left);
            QCOMPARE(toasts().messages(ToasterColor::orange),
                QStringList { "Le prix doit être un nombre" });
            // The count runs from the creation of the fixture, so it includes what opening the
            // product caused.
            QCOMPARE(server().callCount("/object/save"), 1);
            return;
        }
        QVERIFY(left);
        const Json after = stored();
        QCOMPARE(textOf(after, "price_unit_buy"), sent);
        // The sell price was not touched, yet 12.5 comes back as "12.50", because the save writes
        // the form's two-decimal text. In the same way the untouched unit "Month" is written as
        // the code "month".
        QCOMPARE(textOf(after, "price_unit_sell"), QStringLiteral("12.50"));
        QCOMPARE(textOf(after, "warranty"), QStringLiteral("12"));
        QCOMPARE(textOf(after, "warranty_unit"), QStringLiteral("month"));
        // The server writes the update date itself.
        for (const char* kept : { "color", "create_date", "userid_create" })
            QCOMPARE(textOf(after, kept), textOf(before, kept));
        // A successful save reloads the product, which makes the second fetch; it shows no green
        // toast.
        QTRY_COMPARE(server().callCount(itemEntityPath), 2);
        QVERIFY(toasts().messages(ToasterColor::green).isEmpty());
    }

    // A product without a buy price shows none and keeps none: a save that leaves the field
    // empty writes no buy price into the row.
    void absentBuyPriceIsNotWritten()
    {
        // The key itself is missing here, unlike the null price of the base row.
        open(Json::object(), "price_unit_buy");
        QVERIFY(!stored().contains("price_unit_buy"));
        QCOMPARE(tab().detailsView()->row(QStringLiteral("Prix Achat"))->value(), QString());
        QCOMPARE(form().field(QStringLiteral("Prix Achat"))->text(), QString());
        tab().productCard()->startEditing();
        typeInto(form().warrantyField(), QStringLiteral("24"));
        QVERIFY(saveCard());
        const Json after = stored();
        QCOMPARE(textOf(after, "warranty"), QStringLiteral("24"));
        // A missing key and a null both count as no price. contains() has to be tested first,
        // because operator[] on a const Json requires the key to exist.
        QVERIFY(!after.contains("price_unit_buy") || after["price_unit_buy"].is_null());
    }

    // What the card writes reads back everywhere: the tab's reload, the product search and the
    // reference data that every sign-in loads. Keys the program does not model are kept, and a
    // price the product did not have is not invented.
    void savedCardReadsBack()
    {
        open({ { "is_public", 1 }, { "price", 40 }, { "price_unit_buy", nullptr } });
        // A second public product whose name also contains "Massage", so the search and the public
        // products must each give 2: this one and the saved product 9.
        m_fixture->server().store().insert("product.item",
            Json { { "id", 10 }, { "id_client", RecordFixture::tenant }, { "name", "Massage dos" },
                { "is_public", 1 }, { "warranty", 3 } });
        tab().productCard()->startEditing();
        typeInto(form().warrantyField(), QStringLiteral("24"));
        QVERIFY(saveCard());
        const Json after = stored();
        QCOMPARE(textOf(after, "warranty"), QStringLiteral("24"));
        QCOMPARE(textOf(after, "price"), QStringLiteral("40"));
        // value() with a null default treats a missing key and a stored null alike.
        QVERIFY(after.value("price_unit_buy", Json()).is_null());

        QTRY_COMPARE(server().callCount(itemEntityPath), 2);
        // Looks the entity up anew on each call, since the reload replaces it. The result is null
        // if the tab holds something other than an Item.
        const auto shown = [this] {
            const auto entity
                = tabs().state().openedTabs.value(tabs().state().indexOf(m_tabId)).entity;
            return std::dynamic_pointer_cast<const Item>(entity);
        };
        // The fetch is counted when the server receives it, before the tab has the answer, so this
        // polls. The value 24 tells the reloaded product from the opened one, which had 2.
        QTRY_VERIFY(shown() && shown()->warranty == 24);
        QVERIFY(!shown()->priceUnitBuy);

        EntityApiService* search = m_fixture->container().records()->entityApiServiceProvider();
        const auto found = awaitTask(search->searchEntity(QStringLiteral("Massage"), "product"));
        QCOMPARE(found.size(), 2);

        ReferenceDataNotifier& reference = m_fixture->loadReferenceData();
        // Waits for a fresh read before the bundle is taken, so the list reflects the store after
        // the save.
        awaitTask(reference.refresh());
        const std::optional<ReferenceData> bundle = reference.getReferenceData();
        QVERIFY(bundle);
        QCOMPARE(bundle->lstPublicProducts.size(), 2);
    }

    // Nothing is typed: saving alone replaces the stored "months" with "s.o", because the form
    // holds the normalised code.
    void unknownUnitIsSavedAsNone()
    {
        open({ { "warranty_unit", "months" } });
        tab().productCard()->startEditing();
        QVERIFY(saveCard());
        QCOMPARE(textOf(stored(), "warranty_unit"), QStringLiteral("s.o"));
    }

    // A server error is told in a red toast. A 401 gives no toast and is signalled through the
    // session state instead, hence the empty list.
    void failedCardSave_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("red");
        QTest::addColumn<bool>("warned");
        QTest::newRow("500")
            << 500
            << QStringList { "Erreur à la sauvegarde ! Le serveur a rencontré une erreur (500)." }
            << false;
        QTest::newRow("401") << 401 << QStringList() << true;
    }

    void failedCardSave()
    {
        QFETCH(int, status);
        QFETCH(QStringList, red);
        QFETCH(bool, warned);
        open();
        tab().productCard()->startEditing();
        typeInto(form().field(QStringLiteral("Nom")), QStringLiteral("Soin"));
        // Set up only after open(), so that no save made during opening uses up the failure meant
        // for the card.
        server().failNext("/object/save", status);
        QVERIFY(!saveCard());
        // After a failure the user loses nothing: the card stays in edit mode with the typed name,
        // the tab stays dirty, and no reload is made that could overwrite it.
        QCOMPARE(form().field(QStringLiteral("Nom"))->text(), QStringLiteral("Soin"));
        QCOMPARE(toasts().messages(ToasterColor::red), red);
        QCOMPARE(m_fixture->container().sessionProvider()->state() == SessionState::SessionRefused,
            warned);
        QVERIFY(generalDirty());
        QCOMPARE(server().callCount(itemEntityPath), 1);
    }

    // A failure of 0 means that the server answers normally.
    void refresh_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QStringList>("green");
        QTest::newRow("read") << 0 << QStringList { "Données rafraîchies" };
        QTest::newRow("failed") << 500 << QStringList();
    }

    void refresh()
    {
        QFETCH(int, failure);
        QFETCH(QStringList, green);
        open();
        tab().productCard()->startEditing();
        typeInto(form().field(QStringLiteral("Référence")), QStringLiteral("Brouillon"));
        if (failure)
            server().failNext(itemEntityPath, failure);
        // The button must be disabled as soon as click() returns. That immediate check makes the
        // following wait meaningful: the button enabled again then marks the end of the reload.
        tab().refreshButton()->click();
        QVERIFY(!tab().refreshButton()->isEnabled());
        QTRY_VERIFY(tab().refreshButton()->isEnabled());
        QCOMPARE(toasts().messages(ToasterColor::green), green);
        // A reload that brings nothing says nothing.
        QVERIFY(toasts().messages(ToasterColor::red).isEmpty());
        // A reload saves nothing: the card keeps its mark and the typed text.
        QVERIFY(generalDirty());
        QCOMPARE(form().field(QStringLiteral("Référence"))->text(), QStringLiteral("Brouillon"));
    }

    // "stored" is the is_deleted value expected on the server and "rows" the number of addresses
    // still listed. Only the confirmed and successful case gives 1 and 0; cancelling and failing
    // both leave the record active and visible.
    void childDeactivation_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("failure");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QStringList>("red");
        QTest::addColumn<int>("rows");
        QTest::newRow("confirmed") << true << 0 << 1 << QStringList() << 0;
        QTest::newRow("cancelled") << false << 0 << 0 << QStringList() << 1;
        QTest::newRow("failed") << true << 500 << 0
                                << QStringList { "Erreur lors de l'enregistrement. Le serveur a "
                                                 "rencontré une erreur (500)." }
                                << 1;
    }

    void childDeactivation()
    {
        QFETCH(bool, confirmed);
        QFETCH(int, failure);
        QFETCH(int, stored);
        QFETCH(QStringList, red);
        QFETCH(int, rows);
        // The address is tied to the product by resource "product" and id_resource 9, whereas the
        // extra info rows above use "ex_product".
        server().store().insert("location.address",
            { { "id", 50 }, { "id_client", 7 }, { "is_deleted", 0 }, { "resource", "product" },
                { "id_resource", 9 }, { "street", "Rue A" }, { "city", "Lyon" } });
        open();
        SectionListCard* addresses = tab().section(ItemSection::addresses);
        QCOMPARE(addresses->rows().size(), 1);
        // The answer has to be queued before the click, as the click is what brings up the
        // question.
        m_fixture->env().dialogs().queueConfirmation(confirmed);
        if (failure)
            server().failNext("/object/save", failure);
        addresses->rows().first()->toggleButton()->click();
        QTRY_COMPARE(m_fixture->env().dialogs().confirmations().size(), 1);
        QCOMPARE(m_fixture->env().dialogs().confirmations().first().title,
            QStringLiteral("Désactiver ?"));
        QTRY_VERIFY(!tab().operations()->isBusy());
        QTRY_COMPARE(toasts().messages(ToasterColor::red), red);
        QTRY_COMPARE(addresses->rows().size(), rows);
        // The default of -1 matches neither expected value, so a row without the flag fails the
        // test and does not pass as active.
        QCOMPARE(m_fixture->storedRow("location.address", 50)->value("is_deleted", -1), stored);
        QVERIFY(toasts().messages(ToasterColor::green).isEmpty());
    }
};

// The class uses Q_OBJECT inside a .cpp, so the .moc include below must stay after its
// declaration.
AUMIRA_TEST(TestGeneralTabItem)
#include "tst_general_tab_item.moc"
