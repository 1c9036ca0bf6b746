/*
 * Creates clients, companies and products through the quick add dialog on a test server, then
 * checks the rows stored, the toasts told and whether the dialog closed. A creation saves the main
 * record first, then its pending extra infos, then its product lines, all under the id given to
 * the record. open() and create() are the steps that the tests share, and cleanup() drops the
 * dialog and its window after each one. Delayed, failed or lost replies are set up on the server
 * before the create() they are meant for. Prices, description choices and the product picker are
 * tested without the dialog.
 */
#include "await_task.h"
#include "main_window_fixture.h"
#include "signed_in_client.h"
#include "test_registry.h"

#include "data/models/item.h"
#include "data/providers/session_notifier.h"
#include "data/providers/session_state.h"
#include "data/providers/unsaved_work_list.h"
#include "presentation/widgets/quick_add/product_picker_dialog.h"
#include "presentation/widgets/quick_add/quick_add_rules.h"
#include "presentation/widgets/quick_add/quick_entity_add_dialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <QCoro/QCoroSignal>

#include <nlohmann/json.hpp>

namespace {
constexpr int tenant = MainWindowFixture::tenant;

// Holds back the answer of one search until the test releases it.
class Gate : public QObject
{
    Q_OBJECT
signals:
    void released();
};

// An extra info as it waits in the dialog: id and idResource are 0 because neither the row nor its
// owner is stored yet, and the creation sets the owner's id when it saves. An empty description
// leaves the field unset, which is stored as null, while an empty value is stored as an empty
// text.
ExtraInfo pendingInfo(const QString& description, const QString& value)
{
    ExtraInfo info;
    info.id = 0;
    info.idResource = 0;
    info.idClient = tenant;
    info.isDeleted = 0;
    if (!description.isEmpty())
        info.description = description;
    info.value = value;
    return info;
}

// A product line as it waits in the dialog, with the same zero ids. It is built by hand and
// carries no total; the total is tested through the real picker in
// linkedProductIsStoredWithItsTotal.
ItemResource pendingProduct(int idItem, const QString& name)
{
    ItemResource line;
    line.id = 0;
    line.idItem = idItem;
    line.itemName = name;
    line.quantity = 1;
    line.price = 9.5;
    line.tickler = 1;
    line.idClient = tenant;
    line.isDeleted = 0;
    return line;
}
} // namespace

class TestQuickAddDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MainWindowFixture> m_fixture;
    // Declared after the fixture so that it is destroyed first: the dialog holds a pointer to the
    // fixture's container.
    std::unique_ptr<QuickEntityAddDialog> m_dialog;

    // Needs both pointers empty, as cleanup() leaves them. Replacing the fixture under a living
    // dialog would destroy the container that the dialog still points to.
    void open(SearchType kind)
    {
        m_fixture = std::make_unique<MainWindowFixture>();
        m_dialog = std::make_unique<QuickEntityAddDialog>(&m_fixture->container(), kind);
        m_dialog->show();
    }

    // Reads the tenant's rows straight from the server's store, so the checks do not depend on
    // what the program believes it saved. Several tests count on the rows coming in the order in
    // which they were saved.
    std::vector<Json> stored(const std::string& table)
    {
        return m_fixture->server().store().list(table, tenant, {}, std::nullopt);
    }

    // Calls the save handler instead of clicking the button, so that its task can be awaited. When
    // this returns, the whole creation has ended and the checks that follow need no waiting.
    void create() { awaitTask(m_dialog->_handleSave()); }

    ToastRecorder& toasts() { return m_fixture->env().toasts(); }

private slots:
    // QTest calls this after every test and every data row, failed ones included. The dialog goes
    // before the container it uses.
    void cleanup()
    {
        m_dialog.reset();
        m_fixture.reset();
    }

    void prices_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<double>("expected");
        QTest::newRow("comma") << "12,50" << true << 12.5;
        QTest::newRow("point") << "12.50" << true << 12.5;
        QTest::newRow("initial") << "0.00" << true << 0.0;
        QTest::newRow("spaces around") << " 7 " << true << 7.0;
        QTest::newRow("word") << "abc" << false << 0.0;
        // With both separators the text could mean 1234.5 or a mistyped 1.2345, so it is refused
        // rather than guessed.
        QTest::newRow("two separators") << "1,234.5" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("inf") << "inf" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
    }

    void prices()
    {
        QFETCH(QString, typed);
        QFETCH(bool, readable);
        QFETCH(double, expected);
        const std::optional<double> price = QuickAddRules::parsePrice(typed);
        QCOMPARE(price.has_value(), readable);
        // A refused text has no price to dereference; the 0.0 in those rows only fills the column.
        if (readable)
            QCOMPARE(*price, expected);
    }

    void productPriceIsSavedOrRefused_data()
    {
        QTest::addColumn<QString>("typed");
        // The error expected under the price field; empty when the product is to be saved.
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<double>("saved");
        QTest::newRow("comma") << "12,50"
                               << "" << 12.5;
        QTest::newRow("untouched") << "0.00"
                                   << "" << 0.0;
        QTest::newRow("word") << "douze"
                              << "Doit être un nombre" << 0.0;
    }

    void productPriceIsSavedOrRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(double, saved);
        open(SearchType::product);
        m_dialog->field(QStringLiteral("Nom du produit"))->setText(QStringLiteral("Vis"));
        m_dialog->field(QStringLiteral("Référence"))->setText(QStringLiteral("V-1"));
        m_dialog->field(QStringLiteral("Prix de vente"))->setText(typed);
        create();
        QCOMPARE(m_dialog->fieldError(QStringLiteral("Prix de vente")), refusal);
        const auto rows = stored("product.item");
        // A price that cannot be read stops the whole creation, not just that field: for "douze"
        // no product is stored at all.
        QCOMPARE(rows.size(), std::size_t(refusal.isEmpty() ? 1 : 0));
        if (!rows.empty()) {
            // The default of -1.0 tells a missing price from the 0.0 that the untouched row
            // expects.
            QCOMPARE(rows.front().value("price_unit_sell", -1.0), saved);
            QCOMPARE(rows.front().value("ref", std::string()), std::string("V-1"));
        }
    }

    void requiredFieldsByKind_data()
    {
        // The kind travels as an int and is cast back to SearchType in the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("required");
        // A product cannot be linked to another product, so its dialog has no button for it and
        // addProductButton() is null.
        QTest::addColumn<bool>("offersProducts");
        QTest::newRow("client") << int(SearchType::client) << QStringList { "Nom", "Prénom" }
                                << true;
        QTest::newRow("company") << int(SearchType::company)
                                 << QStringList { "Nom de l'entreprise" } << true;
        QTest::newRow("product") << int(SearchType::product)
                                 << QStringList { "Nom du produit", "Référence" } << false;
    }

    void requiredFieldsByKind()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, required);
        QFETCH(bool, offersProducts);
        open(static_cast<SearchType>(kind));
        if (static_cast<SearchType>(kind) == SearchType::product)
            m_dialog->field(QStringLiteral("Prix de vente"))->clear();
        QCOMPARE(m_dialog->addProductButton() != nullptr, offersProducts);
        // First try with the required fields empty: each is marked, no request leaves and the
        // dialog stays open.
        create();
        for (const QString& label : required)
            QCOMPARE(m_dialog->fieldError(label), QStringLiteral("Requis"));
        QCOMPARE(m_fixture->server().callCount("/object/save"), 0);
        QVERIFY(m_dialog->isVisible());
        // A text of spaces counts as filled.
        for (const QString& label : required)
            m_dialog->field(label)->setText(QStringLiteral("  "));
        // An empty price is not a number, so the product form needs one before the second try. The
        // null check passes over the kinds that have no price field.
        if (QLineEdit* price = m_dialog->field(QStringLiteral("Prix de vente")))
            price->setText(QStringLiteral("1"));
        create();
        for (const QString& label : required)
            QCOMPARE(m_dialog->fieldError(label), QString());
        // One call in all: there are no pending rows, so the main record is the only save.
        QCOMPARE(m_fixture->server().callCount("/object/save"), 1);
        QCOMPARE(
            toasts().messages(ToasterColor::green), QStringList { "Entité créée avec succès" });
    }

    // Follows a full creation: one contact, two extra infos and one product line. The id that the
    // server gives to the contact must end up in the id_resource of the three other rows.
    void clientAndItsPendingRowsAreSavedInOrder()
    {
        open(SearchType::client);
        m_dialog->field(QStringLiteral("Nom"))->setText(QStringLiteral("Roy"));
        m_dialog->field(QStringLiteral("Prénom"))->setText(QStringLiteral("Léa"));
        QuickEntityCreation& pending = m_dialog->creation();
        pending.addExtraInfo(pendingInfo(QStringLiteral("allergy"), QStringLiteral("pollen")));
        // A row with neither description nor value is not skipped: it is saved with a null
        // description and an empty value.
        pending.addExtraInfo(pendingInfo(QString(), QString()));
        pending.addProduct(pendingProduct(8, QStringLiteral("Vis")));
        create();
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(
            toasts().messages(ToasterColor::green), QStringList { "Entité créée avec succès" });

        const auto contacts = stored("person.contact");
        QCOMPARE(contacts.size(), std::size_t(1));
        const Json& contact = contacts.front();
        const int id = contact.value("id", 0);
        QVERIFY(id > 0);
        QCOMPARE(contact.value("lastname", std::string()), std::string("Roy"));
        // Two fields left alone are stored differently, sex as null and ddn as an empty text. The
        // "?" default makes an absent ddn fail instead of passing for an empty one.
        QVERIFY(contact.at("sex").is_null());
        QCOMPARE(contact.value("ddn", std::string("?")), std::string());
        QCOMPARE(contact.value("id_client", 0), tenant);
        QCOMPARE(contact.value("userid_create", 0), MainWindowFixture::userId);

        const auto infos = stored("public.extra_info");
        QCOMPARE(infos.size(), std::size_t(2));
        QCOMPARE(infos.at(0).value("value", std::string()), std::string("pollen"));
        QCOMPARE(infos.at(1).value("value", std::string("?")), std::string());
        QVERIFY(infos.at(1).at("description").is_null());
        for (const Json& info : infos) {
            QCOMPARE(info.value("id_resource", 0), id);
            // Extra infos name their owner's kind as "ex_person", while the product line below
            // uses "person" for the same contact.
            QCOMPARE(info.value("resource", std::string()), std::string("ex_person"));
        }
        // Rising ids show that the rows were saved in the order in which they were added.
        QVERIFY(infos.at(0).value("id", 0) < infos.at(1).value("id", 0));
        const auto lines = stored("product.item_resource");
        QCOMPARE(lines.size(), std::size_t(1));
        QCOMPARE(lines.front().value("id_resource", 0), id);
        QCOMPARE(lines.front().value("resource", std::string()), std::string("person"));
        QCOMPARE(lines.front().value("id_item", 0), 8);
    }

    // A product linked with "Lier un produit" is stored with its total, quantity × price to the
    // cent, as a product line added from the contact's screen is.
    void linkedProductIsStoredWithItsTotal_data()
    {
        // A QVariant, so that a row can stand for a product without any price.
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<double>("total");
        QTest::newRow("a round price") << QVariant(60.0) << 60.0;
        QTest::newRow("cents") << QVariant(72.5) << 72.5;
        // One unit at 19.990000000000002 rounds to 1999 cents, hence 19.99. The comparison below
        // would tell an unrounded total apart only through QCOMPARE's tolerance for doubles, so
        // the data show the intended value.
        QTest::newRow("a price of binary noise") << QVariant(19.990000000000002) << 19.99;
        // Without a price the total is still a number, 0.0, and not null.
        QTest::newRow("no sale price") << QVariant() << 0.0;
    }
    void linkedProductIsStoredWithItsTotal()
    {
        QFETCH(QVariant, price);
        QFETCH(double, total);
        // Does what open() does, with the product put in the store between the window and the
        // dialog.
        m_fixture = std::make_unique<MainWindowFixture>();
        Json product { { "id", 8 }, { "id_client", tenant }, { "is_deleted", 0 },
            { "name", "Consultation" } };
        // Without a price the key is left out altogether.
        if (price.isValid())
            product["price_unit_sell"] = price.toDouble();
        m_fixture->server().store().insert("product.item", product);
        m_dialog
            = std::make_unique<QuickEntityAddDialog>(&m_fixture->container(), SearchType::client);
        m_dialog->show();
        m_dialog->field(QStringLiteral("Nom"))->setText(QStringLiteral("Roy"));
        m_dialog->field(QStringLiteral("Prénom"))->setText(QStringLiteral("Léa"));
        // Registered before the click that opens the picker. If a check in this script fails, it
        // returns from the script only, and the wait for one product below then fails the test.
        m_fixture->env().dialogOpener().whenOpens<ProductPickerDialog>(
            [](ProductPickerDialog* picker) {
                QTest::keyClicks(picker->field(), QStringLiteral("Consul"));
                // The results come from the server, so the list fills some time after the typing.
                QTRY_COMPARE(picker->list()->count(), 1);
                // An item view gets its mouse events on the viewport, and visualItemRect answers
                // in the viewport's coordinates.
                QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {},
                    picker->list()->visualItemRect(picker->list()->item(0)).center());
            });
        m_dialog->addProductButton()->click();
        // The chosen product reaches the creation after the picker closes. Saving before that
        // would store the client without its line.
        QTRY_COMPARE(m_dialog->creation().products().size(), 1);
        create();
        QCOMPARE(
            toasts().messages(ToasterColor::green), QStringList { "Entité créée avec succès" });
        const auto lines = stored("product.item_resource");
        QCOMPARE(lines.size(), std::size_t(1));
        QCOMPARE(lines.front().value("quantity", 0), 1);
        // Checked before get<double>(), which throws on null; the whole row is printed when it
        // fails.
        QVERIFY2(lines.front().at("total").is_number(), lines.front().dump().c_str());
        QCOMPARE(lines.front().at("total").get<double>(), total);
    }

    // The server reports success but returns no record, so there is no id to put the pending info
    // under. That row is not sent, which makes one call in all, and an orange toast says so. The
    // record itself counts as created: the green toast shows and the dialog closes.
    void aReplyWithoutIdSavesNoPendingRowAndWarns()
    {
        open(SearchType::company);
        m_dialog->field(QStringLiteral("Nom de l'entreprise"))->setText(QStringLiteral("Acme"));
        m_dialog->creation().addExtraInfo(pendingInfo(QString(), QStringLiteral("x")));
        m_fixture->server().replyNext(
            "/object/save", { 200, R"({"type":"save","success":true,"message":"ok","data":[]})" });
        create();
        QCOMPARE(m_fixture->server().callCount("/object/save"), 1);
        QCOMPARE(toasts().messages(ToasterColor::orange).size(), 1);
        QCOMPARE(
            toasts().messages(ToasterColor::green), QStringList { "Entité créée avec succès" });
        QVERIFY(!m_dialog->isVisible());
    }

    void failedMainSaveSendsNothingElse_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("red"); // empty: the session announcement instead
        QTest::newRow("500") << 500
                             << "Erreur lors de la création. Le serveur a rencontré une erreur "
                                "(500).";
        QTest::newRow("401") << 401 << QString();
        // The reason given by the server is shown for a 403, where the 500 row expects a general
        // text with the status.
        QTest::newRow("403 with a reason")
            << 403 << "Erreur lors de la création. Création de fiches désactivée";
    }

    // A failed creation is told once, stores nothing, sends no pending row and keeps the dialog
    // open with what was typed.
    void failedMainSaveSendsNothingElse()
    {
        QFETCH(int, status);
        QFETCH(QString, red);
        open(SearchType::company);
        m_dialog->field(QStringLiteral("Nom de l'entreprise"))->setText(QStringLiteral("Acme"));
        m_dialog->creation().addExtraInfo(pendingInfo(QString(), QStringLiteral("x")));
        // Every status comes with the same body, so the differences between the toasts come from
        // the status alone.
        m_fixture->server().replyNext("/object/save",
            { status,
                R"({"type":"error","success":false,)"
                R"("message":"Création de fiches désactivée","data":null})" });
        create();
        QCOMPARE(toasts().messages(ToasterColor::red),
            red.isEmpty() ? QStringList() : QStringList { red });
        QVERIFY(toasts().messages(ToasterColor::green).isEmpty());
        // The refused session and the red toast exclude each other: a 401 changes the session's
        // state and shows no red toast, and the other failures do the reverse.
        QCOMPARE(m_fixture->container().sessionProvider()->state() == SessionState::SessionRefused,
            red.isEmpty());
        // Only the company was sent, once: the failure is not retried and the pending info stays
        // behind.
        QCOMPARE(m_fixture->server().callCount("/object/save"), 1);
        QCOMPARE(stored("person.company").size(), std::size_t(0));
        QVERIFY(m_dialog->isVisible());
        QCOMPARE(
            m_dialog->field(QStringLiteral("Nom de l'entreprise"))->text(), QStringLiteral("Acme"));
        // The dialog must leave its saving state after a failure, or the user could not press the
        // button again.
        QVERIFY(!m_dialog->isSaving());
        QVERIFY(m_dialog->createButton()->isEnabled());
    }

    void aLateFailureIsCountedAndTheRetrySavesOnlyWhatIsPending_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("colour");
        QTest::newRow("refused row") << 500 << "orange";
        QTest::newRow("session failure") << 401 << "red";
    }

    // The record is stored but one of its rows fails, so the dialog stays open. The second
    // create() must carry on from there: the client and the rows already stored are not sent as
    // new ones, and each table ends with exactly the rows first entered.
    void aLateFailureIsCountedAndTheRetrySavesOnlyWhatIsPending()
    {
        QFETCH(int, status);
        QFETCH(QString, colour);
        open(SearchType::client);
        m_dialog->field(QStringLiteral("Nom"))->setText(QStringLiteral("Roy"));
        m_dialog->field(QStringLiteral("Prénom"))->setText(QStringLiteral("Léa"));
        QuickEntityCreation& pending = m_dialog->creation();
        pending.addExtraInfo(pendingInfo(QString(), QStringLiteral("a")));
        pending.addExtraInfo(pendingInfo(QString(), QStringLiteral("b")));
        pending.addProduct(pendingProduct(8, QStringLiteral("Vis")));
        // The record and the first row go through; the second row fails.
        m_fixture->server().delayNext("/object/save", std::chrono::milliseconds(0), 2);
        // The two answers let through above are the contact's and row "a"'s, so this failure falls
        // on the third save, row "b".
        m_fixture->server().failNext("/object/save", status);
        create();
        QVERIFY(m_dialog->isVisible());
        // A refused row does not hold back those after it: the product line is stored, and the
        // warning counts one failure. A refused session is announced by its state instead of a
        // toast.
        if (colour == QLatin1String("orange")) {
            QCOMPARE(toasts().messages(ToasterColor::orange).size(), 1);
            QVERIFY(toasts().messages(ToasterColor::orange).front().contains(QStringLiteral("1 ")));
            QCOMPARE(stored("product.item_resource").size(), std::size_t(1));
        } else {
            QVERIFY(toasts().messages(ToasterColor::red).isEmpty());
            QCOMPARE(
                m_fixture->container().sessionProvider()->state(), SessionState::SessionRefused);
        }
        // Row "a" is stored in both cases and "b" in neither.
        QCOMPARE(stored("public.extra_info").size(), std::size_t(1));
        QCOMPARE(toasts().messages(ToasterColor::green), QStringList());

        // A refused session: the same user signs in again at the lock and finds the dialog.
        if (status == 401)
            SignedInClient::signInAgain(m_fixture->container(), m_fixture->server());
        // The retry: "b" is sent again, under the contact that the first try stored.
        create();
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(stored("person.contact").size(), std::size_t(1));
        const auto infos = stored("public.extra_info");
        QCOMPARE(infos.size(), std::size_t(2));
        // "b" comes after "a", as it was stored by the second try.
        QCOMPARE(infos.at(1).value("value", std::string()), std::string("b"));
        QCOMPARE(stored("product.item_resource").size(), std::size_t(1));
        QCOMPARE(
            toasts().messages(ToasterColor::green), QStringList { "Entité créée avec succès" });
    }

    // The replies of a creation are lost, from the record's on or from a linked row's on, however
    // often it is sent: the user is told that the server did not confirm it. The next
    // "Créer l'entité" stores the client and each of its rows once, under the client's id, as the
    // user last saw them: a corrected name updates the client stored, and a row taken off the
    // list before it was sent is not stored.
    void lostRepliesStoreEachRowOnce_data()
    {
        // 0 loses the contact's own reply. 2 lets the contact and row "a" be answered, so the
        // first lost reply is that of row "b".
        QTest::addColumn<int>("answered"); // saves answered before the replies are lost
        QTest::addColumn<bool>("corrected");
        QTest::newRow("the record's reply, the same save again") << 0 << false;
        QTest::newRow("the record's reply, a corrected save") << 0 << true;
        QTest::newRow("a linked row's reply, the same save again") << 2 << false;
    }
    void lostRepliesStoreEachRowOnce()
    {
        QFETCH(int, answered);
        QFETCH(bool, corrected);
        open(SearchType::client);
        m_dialog->field(QStringLiteral("Nom"))->setText(QStringLiteral("Roy"));
        m_dialog->field(QStringLiteral("Prénom"))->setText(QStringLiteral("Léa"));
        QuickEntityCreation& pending = m_dialog->creation();
        pending.addExtraInfo(pendingInfo(QString(), QStringLiteral("a")));
        pending.addExtraInfo(pendingInfo(QString(), QStringLiteral("b")));
        pending.addProduct(pendingProduct(8, QStringLiteral("Vis")));
        if (answered > 0)
            m_fixture->server().delayNext("/object/save", std::chrono::milliseconds(0), answered);
        // The server writes the row and then drops the reply, so the store is ahead of what the
        // dialog knows. The count of 1000 outlasts any repeats, so the first try cannot end in a
        // confirmation.
        m_fixture->server().loseReplyAfterWriteNext("/object/save", 1000);
        create();
        QVERIFY(m_dialog->isVisible());
        // An unconfirmed save is neither a success nor a refusal: one orange toast, no green one,
        // and the dialog stays open for another try.
        QCOMPARE(toasts().messages(ToasterColor::orange).size(), 1);
        QVERIFY(toasts().messages(ToasterColor::green).isEmpty());
        // Ends the loss of replies, or the second create() would go unconfirmed too.
        m_fixture->server().answerNormally("/object/save");

        const QString name = corrected ? QStringLiteral("Roy-Martin") : QStringLiteral("Roy");
        if (corrected) {
            m_dialog->field(QStringLiteral("Nom"))->setText(name);
            // Takes off row "b", at index 1. The contact's reply was lost, so no linked row has
            // been sent yet and "b" must not turn up in the store.
            m_dialog->creation().removeExtraInfo(1);
        }
        create();
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(
            toasts().messages(ToasterColor::green), QStringList { "Entité créée avec succès" });
        QVERIFY(toasts().messages(ToasterColor::red).isEmpty());
        const auto contacts = stored("person.contact");
        // The second try finds the client that the first one wrote. Two rows here would mean that
        // the repeated save was taken for a new client.
        QCOMPARE(contacts.size(), std::size_t(1));
        QCOMPARE(contacts.front().value("lastname", std::string()), name.toStdString());
        const int id = contacts.front().value("id", 0);
        QStringList values;
        for (const Json& info : stored("public.extra_info")) {
            values << QString::fromStdString(info.value("value", std::string()));
            QCOMPARE(info.value("id_resource", 0), id);
        }
        // Both rows once each, or only "a" when "b" was taken off before it was sent.
        const QStringList kept = corrected ? QStringList { "a" } : QStringList { "a", "b" };
        QCOMPARE(values, kept);
        const auto lines = stored("product.item_resource");
        QCOMPARE(lines.size(), std::size_t(1));
        QCOMPARE(lines.front().value("id_resource", 0), id);
    }

    // The dialog is unsaved work once something is typed, until its creation is confirmed.
    void itsEntryIsUnsavedFromTheTypingToTheConfirmation()
    {
        open(SearchType::client);
        UnsavedWorkList* work = m_fixture->container().unsavedWork();
        // An open dialog with nothing typed is not unsaved work.
        QVERIFY(work->unsavedNames().isEmpty());
        m_dialog->field(QStringLiteral("Nom"))->setText(QStringLiteral("Roy"));
        m_dialog->field(QStringLiteral("Prénom"))->setText(QStringLiteral("Léa"));
        // Two fields were filled, yet the dialog is listed once, as one piece of work.
        QCOMPARE(work->unsavedNames(), QStringList { "la nouvelle fiche" });
        create();
        QVERIFY(!m_dialog->isVisible());
        QVERIFY(work->unsavedNames().isEmpty());
    }

    // Answers to a product search can arrive in another order than the searches were sent. The
    // fake search below holds each answer on a gate, so the test can let the newer one in first
    // and check that the older one no longer changes the list.
    void productSearchDropsStaleAnswers()
    {
        QStringList calls;
        // The gates and the list of calls are declared before the picker, so they outlive the
        // searches that refer to them.
        Gate slow;
        Gate fast;
        const auto product = [](const char* name) {
            auto item = std::make_shared<Item>();
            item->name = QString::fromUtf8(name);
            item->priceUnitSell = 3;
            return std::shared_ptr<Entity>(item);
        };
        ProductPickerDialog picker(
            [&](QString text) -> QCoro::Task<QList<std::shared_ptr<Entity>>> {
                calls << text;
                // "vis" waits for the slow gate and any other text for the fast one, so each
                // answer is released on its own.
                Gate* gate = text == QLatin1String("vis") ? &slow : &fast;
                co_await qCoro(gate, &Gate::released);
                co_return QList<std::shared_ptr<Entity>> { product(
                    text == QLatin1String("vis") ? "Vis ancienne" : "Visserie") };
            });
        picker.show();
        QTest::keyClicks(picker.field(), QStringLiteral("vi"));
        // Two letters start no search; the third one does.
        QCOMPARE(calls, QStringList());
        QTest::keyClicks(picker.field(), QStringLiteral("s"));
        QTest::keyClicks(picker.field(), QStringLiteral("s"));
        // Checked without waiting: from the third letter on, each key starts its search at once,
        // and the second search does not wait for the first.
        QCOMPARE(calls, (QStringList { "vis", "viss" }));
        // The answer to the latest text, "viss", comes first and fills the list.
        emit fast.released();
        QTRY_COMPARE(picker.list()->count(), 1);
        // A row shows the name, then the price on a second line with one decimal: 3 is written
        // 3.0$.
        QCOMPARE(picker.list()->item(0)->text(), QStringLiteral("Visserie\n3.0$"));
        emit slow.released();
        // Nothing signals that an answer was dropped, so the test gives a wrong replacement a
        // moment to show before it looks again.
        QTest::qWait(20);
        QCOMPARE(picker.list()->item(0)->text(), QStringLiteral("Visserie\n3.0$"));

        QTest::mouseClick(picker.list()->viewport(), Qt::LeftButton, {},
            picker.list()->visualItemRect(picker.list()->item(0)).center());
        // A single click both chooses the product and closes the picker.
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(picker.chosen()->name, QStringLiteral("Visserie"));
    }

    // The choices offered for an extra info's description are pairs of a type's alias and its
    // text, taken from the types of the kind's own resource.
    void descriptionChoicesFollowTheRecordViewsCodes()
    {
        const auto type
            = [](const char* resource, const char* alias, const char* fr, const char* en) {
                  Type made;
                  made.resource = QString::fromUtf8(resource);
                  // A null alias stays unset, while "" sets an empty one. The list below has a
                  // type of each sort, and neither may become a choice.
                  if (alias)
                      made.alias = QString::fromUtf8(alias);
                  made.nameFr = QString::fromUtf8(fr);
                  made.name = made.nameFr;
                  if (en)
                      made.nameEn = QString::fromUtf8(en);
                  return made;
              };
        // Of these six types, "job" belongs to another resource, "Sans" has no alias and "Vide" an
        // empty one. That leaves "allergy" twice and "blood", so two choices.
        const QList<Type> types { type("ex_person", "allergy", "Allergie", "Allergy"),
            type("person", "job", "Métier", nullptr), type("ex_person", nullptr, "Sans", nullptr),
            type("ex_person", "", "Vide", nullptr), type("ex_person", "blood", "Sang", nullptr),
            type("ex_person", "allergy", "Allergie 2", nullptr) };
        const auto choices = QuickAddRules::descriptionChoices(
            types, QuickAddRules::extraInfoResource(SearchType::client), QStringLiteral("en"));
        QCOMPARE(choices.size(), 2);
        // For a repeated alias the later type wins. It has no English name, so its French text
        // shows although the language is "en", and the earlier "Allergy" is gone.
        QCOMPARE(choices.at(0), (std::pair<QString, QString>("allergy", "Allergie 2")));
        QCOMPARE(choices.at(1), (std::pair<QString, QString>("blood", "Sang")));
        // Each kind has its own resource for extra infos; a mix-up would offer one kind the
        // descriptions of another.
        QCOMPARE(
            QuickAddRules::extraInfoResource(SearchType::product), QStringLiteral("ex_product"));
        QCOMPARE(
            QuickAddRules::extraInfoResource(SearchType::company), QStringLiteral("ex_company"));
    }
};

AUMIRA_TEST(TestQuickAddDialog)
#include "tst_quick_add_dialog.moc"
