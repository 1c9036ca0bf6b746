#include "agenda_fixture.h"
#include "await_task.h"
#include "test_registry.h"

#include "data/models/contact.h"
#include "data/providers/session_notifier.h"
#include "data/providers/signed_in_session.h"
#include "data/services/detached_task.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/edit_field.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/client_chooser.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/client_rules.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/quick_contact_edit_dialog.h"
#include "utils/helper.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

using testserver::Json;

namespace {
Json clientRow(int id, const char* first, const char* last, Json extra = Json::object())
{
    Json row { { "id", id }, { "id_client", 7 }, { "is_deleted", 0 }, { "firstname", first },
        { "lastname", last } };
    for (auto& [key, value] : extra.items())
        row[key] = value;
    return row;
}

Contact provisional(int id, const char* name)
{
    Contact client;
    client.id = id;
    client.idClient = 7;
    client.firstname = QString::fromUtf8(name);
    client.lastname = QString();
    return client;
}

QStringList clientNames(const QList<Contact>& clients)
{
    QStringList out;
    for (const Contact& client : clients)
        out.append(client.getFullname());
    return out;
}

QString textOf(const Json& row, const char* key)
{
    return QString::fromStdString(row.value(key, std::string()));
}

std::string searchPath(const char* text)
{
    return std::string("/entity/person/criteria/") + text;
}
} // namespace

// The appointment dialog's clients against the test server: the search and its answers, picking,
// the full records of an edited appointment's clients, and the quick edit of a client.
class TestRdvClients : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AgendaFixture> m_fixture;
    std::unique_ptr<ClientChooser> m_chooser;

    testserver::TestServer& server() { return m_fixture->server(); }
    AppContainer& container() { return m_fixture->container(); }

    void type(const QString& text) { m_chooser->searchField()->setText(text); }

    // Opens the quick edit of selected client `index` and runs `act` on it once it shows.
    void onQuickEdit(int index, std::function<void(QuickContactEditDialog*)> act)
    {
        m_fixture->env().dialogOpener().whenOpens<QuickContactEditDialog>(std::move(act));
        m_chooser->_showQuickContactEditDialog(index);
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<AgendaFixture>();
        Helper::setConnectedUser(User::fromJson(
            Json { { "id", 4 }, { "id_client", 7 }, { "key", "claire" }, { "id_contact", 4 } }));
        testserver::RowStore& store = server().store();
        store.insert("person.contact",
            clientRow(1, "Alice", "Martin",
                { { "street", "1 rue Haute" }, { "city", "Lyon" }, { "sex", "x" },
                    { "ddn", "1985-04-12" }, { "phone", "0600" } }));
        store.insert("person.contact", clientRow(2, "Alicia", "Bernard"));
        store.insert("person.contact", clientRow(3, "Bruno", "Alix"));
        m_chooser = std::make_unique<ClientChooser>(&container());
    }

    void cleanup()
    {
        m_chooser.reset();
        m_fixture.reset();
    }

    void rules_data()
    {
        QTest::addColumn<QString>("street");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("postal");
        QTest::addColumn<QString>("address");
        QTest::newRow("none") << QString() << QString() << QString() << QString();
        QTest::newRow("city and postal code")
            << QString() << QStringLiteral("Lyon") << QStringLiteral("69001")
            << QStringLiteral("Lyon, 69001");
        QTest::newRow("empty street skipped")
            << QStringLiteral("") << QStringLiteral("Lyon") << QString() << QStringLiteral("Lyon");
    }

    // The address joins the parts that are there; a date of birth reads up to its first ".".
    void rules()
    {
        QFETCH(QString, street);
        QFETCH(QString, city);
        QFETCH(QString, postal);
        Contact client;
        if (!street.isNull())
            client.street = street;
        if (!city.isNull())
            client.city = city;
        if (!postal.isNull())
            client.postalCode = postal;
        QTEST(ClientRules::addressText(client), "address");
        QCOMPARE(ClientRules::birthDate(QStringLiteral("1985-04-12")), QDate(1985, 4, 12));
        QCOMPARE(
            ClientRules::birthDate(QStringLiteral("1985-04-12T00:00:00.000Z")), QDate(1985, 4, 12));
        QVERIFY(!ClientRules::birthDate(QStringLiteral("")));
        QVERIFY(!ClientRules::birthDate(QStringLiteral("bientôt")));
    }

    // Under 3 characters nothing is asked; a pause searches once for the last text; a shorter
    // text keeps the results and an empty one clears them.
    void searchFollowsTheTyping()
    {
        type(QStringLiteral("Al"));
        type(QStringLiteral("Ali"));
        type(QStringLiteral("Alic"));
        QTRY_COMPARE(clientNames(m_chooser->results()),
            QStringList({ QStringLiteral("Alice, Martin"), QStringLiteral("Alicia, Bernard") }));
        QCOMPARE(server().callCount(searchPath("Ali")), 0);
        QCOMPARE(server().callCount(searchPath("Alic")), 1);
        QVERIFY(m_chooser->resultList()->isVisibleTo(m_chooser.get()));
        type(QStringLiteral("Al"));
        QCOMPARE(m_chooser->results().size(), 2);
        type(QString());
        QVERIFY(m_chooser->results().isEmpty());
        QVERIFY(!m_chooser->resultList()->isVisibleTo(m_chooser.get()));
    }

    // A slow earlier search that answers last does not replace the later one's results.
    void onlyTheLatestSearchShows()
    {
        server().delayNext(searchPath("Alic"), std::chrono::milliseconds(600));
        QCoro::Task<> slow = m_chooser->_performClientSearch(QStringLiteral("Alic"));
        runDetached(m_chooser->_performClientSearch(QStringLiteral("Bruno")));
        QTRY_COMPARE(
            clientNames(m_chooser->results()), QStringList({ QStringLiteral("Bruno, Alix") }));
        awaitTask(std::move(slow));
        QCOMPARE(clientNames(m_chooser->results()), QStringList({ QStringLiteral("Bruno, Alix") }));
    }

    // A failed search empties the results: a refused token raises the session announcement, any
    // other failure a red notice in the user's words.
    void failedSearch()
    {
        awaitResults(QStringLiteral("Bruno"));
        server().failNext(searchPath("Alice"), 401);
        awaitResults(QStringLiteral("Alice"));
        QVERIFY(m_chooser->results().isEmpty());
        QVERIFY((container().sessionProvider()->state() == SessionState::SessionRefused));
        QVERIFY(m_fixture->toasts().messages(ToasterColor::red).isEmpty());

        awaitResults(QStringLiteral("Bruno"));
        m_fixture->setBaseUrl(QStringLiteral("http://127.0.0.1:1"));
        awaitResults(QStringLiteral("Alice"));
        QVERIFY(m_chooser->results().isEmpty());
        // Only the search's own notice: the fixture's preferences save may tell its own.
        const QStringList searchNotices = m_fixture->toasts()
                                              .messages(ToasterColor::red)
                                              .filter(QStringLiteral("La recherche a échoué"));
        QCOMPARE(searchNotices.size(), 1);
        QVERIFY(searchNotices.first().startsWith(
            QStringLiteral("La recherche a échoué. La réponse du serveur n'a pas pu être reçue.")));
        QVERIFY(m_fixture->logLines().filter(QStringLiteral("Erreur de recherche client: ")).size()
            >= 2);
    }

    // A pick adds the person once and clears the search; a person already selected is not
    // added again and the search stays as it is.
    void pickAddsOnce()
    {
        type(QStringLiteral("Alic"));
        QTRY_COMPARE(m_chooser->results().size(), 2);
        m_chooser->pick(0);
        QCOMPARE(
            clientNames(m_chooser->clients()), QStringList({ QStringLiteral("Alice, Martin") }));
        QVERIFY(m_chooser->searchField()->text().isEmpty());
        QVERIFY(m_chooser->results().isEmpty());
        QCOMPARE(m_chooser->chips().size(), 1);

        type(QStringLiteral("Alice"));
        QTRY_COMPARE(m_chooser->results().size(), 1);
        m_chooser->pick(0);
        QCOMPARE(m_chooser->clients().size(), 1);
        QCOMPARE(m_chooser->searchField()->text(), QStringLiteral("Alice"));
        QCOMPARE(m_chooser->results().size(), 1);
        m_chooser->removeClient(0);
        QVERIFY(m_chooser->clients().isEmpty());
        QVERIFY(m_chooser->chips().isEmpty());
    }

    // The full records replace the provisional clients by id: an unreadable client stays, and a
    // client removed or added while the records were read stays removed or added. Only a full
    // record may be edited.
    void fullRecordsMergeById()
    {
        m_chooser->setProvisionalClients(
            { provisional(99, "Inconnu"), provisional(1, "Alice"), provisional(2, "Alicia") });
        QVERIFY(!m_chooser->isFull(1));
        server().delayNext("/entity/person/1", std::chrono::milliseconds(300));
        bool done = false;
        auto fetch = [this, &done]() -> QCoro::Task<> {
            co_await m_chooser->_fetchFullContacts();
            done = true;
        };
        runDetached(fetch());
        m_chooser->removeClient(2);
        type(QStringLiteral("Bruno"));
        QTRY_COMPARE(m_chooser->results().size(), 1);
        m_chooser->pick(0);
        QTRY_VERIFY(done);
        QCOMPARE(clientNames(m_chooser->clients()),
            QStringList({ QStringLiteral("Inconnu, "), QStringLiteral("Alice, Martin"),
                QStringLiteral("Bruno, Alix") }));
        QCOMPARE(m_chooser->clients().at(1).phone, QStringLiteral("0600"));
        QVERIFY(!m_chooser->isFull(99));
        QVERIFY(m_chooser->isFull(1));

        bool opened = false;
        ScriptedDialogOpener& opener = m_fixture->env().dialogOpener();
        opener.whenOpens<QuickContactEditDialog>([&opened](QuickContactEditDialog* shown) {
            opened = true;
            shown->reject();
        });
        // A provisional client is refused at once, before anything is awaited.
        m_chooser->_showQuickContactEditDialog(0);
        QVERIFY(!opened && opener.opened().isEmpty());
        m_chooser->_showQuickContactEditDialog(1);
        QTRY_VERIFY(opened);
    }

    // All clients unreadable: the provisional ones stay, named as their rows were.
    void unreadableClientsStay()
    {
        m_chooser->setProvisionalClients({ provisional(98, "Ancien"), provisional(99, "Autre") });
        awaitTask(m_chooser->_fetchFullContacts());
        QCOMPARE(clientNames(m_chooser->clients()),
            QStringList({ QStringLiteral("Ancien, "), QStringLiteral("Autre, ") }));
    }

    // The quick edit saves the typed values over the full record, keeps a stored sex that is
    // none of the three, writes the activity row under the former name, and the chooser shows
    // the saved client.
    void quickEditSaves()
    {
        m_chooser->setProvisionalClients({ provisional(1, "Alice") });
        awaitTask(m_chooser->_fetchFullContacts());
        onQuickEdit(0, [](QuickContactEditDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Modifier le contact : Alice, Martin"));
            QCOMPARE(dialog->sexBox()->comboBox()->currentIndex(), -1);
            QCOMPARE(dialog->field(QStringLiteral("Rue"))->text(), QStringLiteral("1 rue Haute"));
            dialog->field(QStringLiteral("Nom"))->setText(QStringLiteral("Martin-Roy"));
            dialog->field(QStringLiteral("Ville"))->setText(QStringLiteral("  Paris "));
            dialog->setBirthDate(QDate(1986, 5, 1));
            dialog->saveButton()->click();
        });
        QTRY_COMPARE(m_fixture->toasts().messages(ToasterColor::green),
            QStringList({ QStringLiteral("Contact mis à jour") }));
        const Json stored = server().store().list("person.contact", 7, {}, std::nullopt).front();
        QCOMPARE(textOf(stored, "lastname"), QStringLiteral("Martin-Roy"));
        QCOMPARE(textOf(stored, "city"), QStringLiteral("  Paris "));
        QCOMPARE(textOf(stored, "sex"), QStringLiteral("x"));
        QCOMPARE(textOf(stored, "ddn"), QStringLiteral("1986-05-01"));
        QCOMPARE(textOf(stored, "street"), QStringLiteral("1 rue Haute"));
        QCOMPARE(m_chooser->clients().first().getFullname(), QStringLiteral("Alice, Martin-Roy"));
        QTRY_VERIFY(!server().store().list("public.log", 7, {}, std::nullopt).empty());
        bool updateLogged = false;
        for (const Json& row : server().store().list("public.log", 7, {}, std::nullopt)) {
            if (textOf(row, "action") == QLatin1String("UPDATE")) {
                updateLogged = true;
                QVERIFY(row.dump().find("Alice, Martin") != std::string::npos);
                QVERIFY(
                    row.dump().find("Mise à jour rapide via Dialogue RDV") != std::string::npos);
            }
        }
        QVERIFY(updateLogged);
    }

    void quickEditFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("redToast"); // empty: the session announcement instead
        QTest::newRow("500") << 500
                             << QStringLiteral("Erreur lors de la mise à jour. Le serveur a "
                                               "rencontré une erreur (500).");
        QTest::newRow("401") << 401 << QString();
        QTest::newRow("403 with a reason")
            << 403 << QStringLiteral("Erreur lors de la mise à jour. Contact verrouillé");
    }

    // A save that fails is told once, keeps the quick edit open with what was typed, stores
    // nothing and leaves the client unchanged; a refused token ends the session.
    void quickEditFailure()
    {
        QFETCH(int, status);
        QFETCH(QString, redToast);
        m_chooser->setProvisionalClients({ provisional(1, "Alice") });
        awaitTask(m_chooser->_fetchFullContacts());
        // The read of the full record is written to the activity log first.
        QTRY_COMPARE(server().callCount("/object/save"), 1);
        const Json before = server().store().list("person.contact", 7, {}, std::nullopt);
        server().replyNext("/object/save",
            { status,
                R"({"type":"error","success":false,"message":"Contact verrouillé","data":null})" });
        QPointer<QuickContactEditDialog> dialog;
        onQuickEdit(0, [&dialog](QuickContactEditDialog* shown) {
            dialog = shown;
            shown->field(QStringLiteral("Nom"))->setText(QStringLiteral("Autre"));
            shown->saveButton()->click();
        });
        // The contact's save; the preferences may be saved beside it (a refused token's lock).
        QTRY_VERIFY(server().callCount("/object/save") >= 2);
        const auto refused = [this] {
            return container().sessionProvider()->state() == SessionState::SessionRefused;
        };
        QTRY_VERIFY(!m_fixture->toasts().toasts().isEmpty() || refused());
        QCOMPARE(refused(), redToast.isEmpty());
        // The quick edit's own notices: not that of the preference the lock's sign-out saves and
        // this fixture's server refuses.
        QStringList notices = m_fixture->toasts().messages(ToasterColor::red);
        notices.removeIf([](const QString& notice) {
            return notice.startsWith(QStringLiteral("Préférences non enregistrées."));
        });
        QCOMPARE(notices, redToast.isEmpty() ? QStringList() : QStringList({ redToast }));
        QVERIFY(m_fixture->toasts().messages(ToasterColor::green).isEmpty());
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->field(QStringLiteral("Nom"))->text(), QStringLiteral("Autre"));
        QCOMPARE(m_chooser->clients().first().getFullname(), QStringLiteral("Alice, Martin"));
        QCOMPARE(server().store().list("person.contact", 7, {}, std::nullopt), before);
        // Closed once the user agrees to drop what was typed.
        m_fixture->env().dialogs().queueConfirmation(true);
        dialog->reject();
    }

private:
    void awaitResults(const QString& text) { awaitTask(m_chooser->_performClientSearch(text)); }
};

AUMIRA_TEST(TestRdvClients)
#include "tst_rdv_clients.moc"
