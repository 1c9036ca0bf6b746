/*
 * Checks a company's general tab end to end: a case seeds the test server, acts on the widgets,
 * then compares the tab state, the display and the stored row. Setup goes through open(), which
 * adds the company statuses, stores company 9 with a case's own keys and returns after the silent
 * reload, with one read, one activity row and no message left. The cases count reads, rows and
 * messages from that starting point, so a change in what opening does shifts their figures.
 */
#include "await_task.h"
#include "record_fixture.h"
#include "test_registry.h"

#include "config/themes/fixed_palette.h"
#include "data/providers/session_notifier.h"
#include "data/providers/tab_notifier.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/edit_field.h"
#include "presentation/pages/record/company_detail_view.h"
#include "presentation/widgets/record/company_edit_form.h"
#include "presentation/widgets/record/editable_section_card.h"
#include "presentation/widgets/record/general_tab_company.h"
#include "presentation/widgets/record/general_tab_operations.h"
#include "presentation/widgets/record/info_grid.h"
#include "presentation/widgets/record/info_row.h"
#include "presentation/widgets/record/record_header.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
// Reads of this path are the measure of how often the tab reloaded. The 9 has to match the id used
// in open() and stored().
const std::string companyEntityPath = "/entity/company/9";
} // namespace

// A company's general tab against the test server: what it shows, what its card and its
// deactivation save, its announced and silent reloads, and its failed saves.
class TestGeneralTabCompany : public QObject
{
    Q_OBJECT

private:
    // Outlives the view, which works on this fixture's container: cleanup() resets the view first,
    // and the order of the members gives the same result on destruction.
    std::unique_ptr<RecordFixture> m_fixture;
    std::unique_ptr<CompanyDetailView> m_view;
    QString m_tabId;

    TabNotifier& tabs() { return *m_fixture->container().tabProvider(); }
    testserver::TestServer& server() { return m_fixture->server(); }
    ToastRecorder& toasts() { return m_fixture->env().toasts(); }
    // Valid once open() has created the view.
    GeneralTabCompany& tab() { return *m_view->generalTabCompany(); }

    // Returns the shared pointer held by the tab state, so that two calls can be compared by
    // identity: the same pointer means that no new record was put in the tab.
    std::shared_ptr<const Entity> shownRecord()
    {
        return tabs().state().openedTabs.value(tabs().state().indexOf(m_tabId)).entity;
    }

    // The company view draws no mark for it: the tab state holds it.
    bool generalDirty()
    {
        return tabs().state().openedTabs.value(tabs().state().indexOf(m_tabId)).generalDirty;
    }

    // Stands at 1 after open(). A successful card save brings it to 3, a failed one leaves it at
    // 1.
    std::size_t logRows()
    {
        return server().store().list("public.log", std::nullopt, {}, std::nullopt).size();
    }

    // Stores company 9 (`keys` over the fixture's), opens it and waits for the silent reload
    // after the first frame.
    void open(Json keys = Json::object())
    {
        // The three statuses each serve a purpose: 2 has a colour, 3 has none and falls back to
        // the green or red accent, 4 is deleted and must not be offered. They go in before the
        // reference data is loaded, or the tab would not know them.
        server().store().insert("public.status",
            { { "id", 2 }, { "id_client", 7 }, { "is_deleted", 0 }, { "name_fr", "partenaire" },
                { "name_en", "partner" }, { "resource", "company" }, { "color", "#0000FF" } });
        server().store().insert("public.status",
            { { "id", 3 }, { "id_client", 7 }, { "is_deleted", 0 }, { "name_fr", "prospect" },
                { "resource", "company" } });
        server().store().insert("public.status",
            { { "id", 4 }, { "id_client", 7 }, { "is_deleted", 1 }, { "name_fr", "ancien" },
                { "resource", "company" } });
        m_fixture->loadReferenceData();
        // The tab type is given explicitly, and the unchecked cast below relies on it to get a
        // company's view.
        const AppTab tab
            = m_fixture->openTab(m_fixture->seedCompany(9, std::move(keys)), TabType::company);
        m_tabId = tab.id;
        m_view.reset(static_cast<CompanyDetailView*>(
            RecordDetailView::create(&m_fixture->container(), tab)));
        m_view->resize(1200, 900);
        m_view->show();
        QTRY_COMPARE(server().callCount(companyEntityPath), 1);
        // The read counted above may not be applied yet. A different pointer shows that the tab
        // holds the reloaded company, even if its contents are the same.
        QTRY_VERIFY(shownRecord() != tab.entity);
        QTRY_COMPARE(logRows(), 1u);
        // Has to come before clear(), which would wipe out the evidence that the opening reload
        // was silent.
        QVERIFY(toasts().messages(ToasterColor::green).isEmpty());
        toasts().clear();
    }

    void typeInto(const QString& label, const QString& text)
    {
        QLineEdit* edit = tab().editForm()->field(label)->lineEdit();
        edit->selectAll();
        // keyClicks() with an empty text sends nothing and would leave the old value, so the
        // selected text is removed with the Delete key.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }

    // Returns a copy, so a row taken before a save keeps its old values for the comparison after
    // it.
    Json stored() { return *m_fixture->storedRow("person.company", 9); }

    // Reads the displayed value, fallback texts included. The label is decoded as UTF-8, so it may
    // hold accents.
    QString shown(const char* label)
    {
        return tab().detailsView()->row(QString::fromUtf8(label))->value();
    }

private slots:
    void init() { m_fixture = std::make_unique<RecordFixture>(); }

    void cleanup()
    {
        m_view.reset();
        m_fixture.reset();
    }

    void showsTheCompany()
    {
        // Nulls bring out the fallbacks, which depend on the place: a missing name gives
        // "Entreprise sans nom" in the header but "---" in its row, and a missing creator gives
        // "Système".
        open({ { "name", nullptr }, { "userid_create", nullptr }, { "note", nullptr } });
        QCOMPARE(tab().header()->fullname(), QStringLiteral("Entreprise sans nom"));
        QCOMPARE(tab().header()->activeText(), QStringLiteral("Entreprise Active"));
        QCOMPARE(tab().header()->creator(), QStringLiteral("Système"));
        QCOMPARE(shown("Nom"), QStringLiteral("---"));
        QCOMPARE(shown("Code"), QStringLiteral("C-12"));
        QCOMPARE(shown("Courriel"), QStringLiteral("---"));
        QCOMPARE(shown("Note"), QStringLiteral("Aucune note"));
        // Only the active company statuses are offered, by their interface name.
        QComboBox* statuses = tab().editForm()->statusBox()->comboBox();
        // Three company statuses were inserted and one of them is deleted, which leaves 2.
        QCOMPARE(statuses->count(), 2);
        QCOMPARE(statuses->currentText(), QStringLiteral("partenaire"));
    }

    void statusColour_data()
    {
        // A QVariant, so that an invalid one can stand for a company without status, which differs
        // from an empty name.
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        // Without a colour of its own the status is drawn in green for an active company and in
        // red for an inactive one.
        const QColor green = FixedPalette::greenAccent();
        const QColor red = FixedPalette::redAccent();
        QTest::newRow("coloured status")
            << QVariant("partenaire") << 0 << "partenaire" << QColor(0, 0, 255);
        QTest::newRow("status without colour, active")
            << QVariant("prospect") << 0 << "prospect" << green;
        QTest::newRow("status without colour, inactive")
            << QVariant("prospect") << 1 << "prospect" << red;
        QTest::newRow("no status, active") << QVariant() << 0 << "Actif" << green;
        QTest::newRow("no status, inactive") << QVariant() << 1 << "Inactif" << red;
        // The contacts' status of that name (coloured) lends no colour.
        QTest::newRow("contact status") << QVariant("actif") << 0 << "actif" << green;
    }

    void statusColour()
    {
        QFETCH(QVariant, status);
        QFETCH(int, deleted);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        // An invalid variant becomes a JSON null. With "prospect" and 1 the company is stored as
        // inactive with a status that has no colour, and red is expected.
        open({ { "status", status.isValid() ? Json(status.toString().toStdString()) : Json() },
            { "is_deleted", deleted } });
        InfoRow* row = tab().detailsView()->row(QStringLiteral("Statut"));
        QCOMPARE(row->value(), text);
        // The status's colour, made to read on the card.
        const QString fault = inkFault(row, colour);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void cardSaveSendsTheFormOverTheCompanyAsRead()
    {
        // No inserted company status has this name, so the form has nothing to select for it.
        open({ { "status", "inconnu" } });
        const Json before = stored();
        EditableSectionCard* card = tab().companyCard();
        card->startEditing();
        // An unknown status shows no selection, and is sent unchanged.
        QCOMPARE(tab().editForm()->statusBox()->comboBox()->currentIndex(), -1);
        typeInto(QStringLiteral("Nom de l'entreprise"), QString());
        typeInto(QStringLiteral("Courriel"), QStringLiteral("a@b.fr"));
        QVERIFY(generalDirty());
        awaitTask(card->save());
        QVERIFY(!card->isEditing());
        const Json after = stored();
        // The emptied name is stored as an empty text, so clearing a field does reach the server.
        QCOMPARE(textOf(after, "name"), QStringLiteral(""));
        QCOMPARE(textOf(after, "email"), QStringLiteral("a@b.fr"));
        QCOMPARE(textOf(after, "status"), QStringLiteral("inconnu"));
        QCOMPARE(textOf(after, "note"), QStringLiteral(""));
        // The server writes the update date itself.
        for (const char* kept : { "code_company", "fax", "postal_code", "country", "key", "value",
                 "create_date", "userid_create" })
            QCOMPARE(textOf(after, kept), textOf(before, kept));
        // Silent reload, activity row, saved mark.
        QTRY_COMPARE(server().callCount(companyEntityPath), 2);
        // The opening read, the save and the silent reload after it leave one row each, which
        // makes 3.
        QTRY_COMPARE(logRows(), 3u);
        QVERIFY(toasts().messages(ToasterColor::green).isEmpty());
        // An empty name gets the same header text as a null one.
        QTRY_COMPARE(tab().header()->fullname(), QStringLiteral("Entreprise sans nom"));
    }

    void choosingAStatusSendsItsFrenchName()
    {
        open();
        tab().companyCard()->startEditing();
        QComboBox* statuses = tab().editForm()->statusBox()->comboBox();
        statuses->setCurrentIndex(1);
        // setCurrentIndex() does not emit activated(), which QComboBox keeps for a user's choice.
        // Emitting it by hand makes the form take the change as such. Index 1 is "prospect", after
        // "partenaire".
        emit statuses->activated(1);
        QVERIFY(generalDirty());
        awaitTask(tab().companyCard()->save());
        QCOMPARE(textOf(stored(), "status"), QStringLiteral("prospect"));
    }

    void failedCardSave_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("red");
        QTest::addColumn<bool>("warned");
        // The 500 is told in a red message. The 401 gives no message, but the session turns to
        // refused.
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
        const std::shared_ptr<const Entity> before = shownRecord();
        EditableSectionCard* card = tab().companyCard();
        card->startEditing();
        typeInto(QStringLiteral("Ville"), QStringLiteral("Lyon"));
        server().failNext("/object/save", status);
        awaitTask(card->save());
        QVERIFY(card->isEditing());
        QCOMPARE(tab().editForm()->field(QStringLiteral("Ville"))->text(), QStringLiteral("Lyon"));
        // Same pointer as before: the typed city has not reached the tab's record.
        QCOMPARE(shownRecord(), before);
        QCOMPARE(toasts().messages(ToasterColor::red), red);
        QCOMPARE(m_fixture->container().sessionProvider()->state() == SessionState::SessionRefused,
            warned);
        // Still the opening read and its activity row: the silent reload and the log entry belong
        // to a save that succeeded.
        QCOMPARE(server().callCount(companyEntityPath), 1);
        QCOMPARE(logRows(), 1u);
        QVERIFY(!tab().operations()->isBusy());
        // "Annuler" puts the company's values back and clears the mark.
        card->cancel();
        // The seeded company has no city, so an empty field is its own value coming back.
        QCOMPARE(tab().editForm()->field(QStringLiteral("Ville"))->text(), QString());
        QVERIFY(!generalDirty());
    }

    void deactivation_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("stored");
        QTest::newRow("confirmed") << true << "Entreprise Inactive" << 1;
        QTest::newRow("cancelled") << false << "Entreprise Active" << 0;
    }

    void deactivation()
    {
        QFETCH(bool, confirmed);
        QFETCH(QString, header);
        QFETCH(int, stored);
        open();
        // The `this->` is needed because the fetched column `stored`, an int, hides the method of
        // that name.
        const Json before = this->stored();
        m_fixture->env().dialogs().queueConfirmation(confirmed);
        tab().deactivateButton()->click();
        // The click gives no task to await, so the case polls from here on: for the question, then
        // for the header, then for the reads.
        QTRY_COMPARE(m_fixture->env().dialogs().confirmations().size(), 1);
        const ConfirmationRequest asked = m_fixture->env().dialogs().confirmations().first();
        QCOMPARE(asked.title, QStringLiteral("Désactiver ?"));
        QCOMPARE(asked.message, QStringLiteral("Voulez-vous désactiver l'entreprise ?"));
        QTRY_COMPARE(tab().header()->activeText(), header);
        // A confirmed deactivation is followed by one reload, so 1 becomes 2. A refused one adds
        // no read.
        QTRY_COMPARE(server().callCount(companyEntityPath), confirmed ? 2 : 1);
        Json after = this->stored();
        QCOMPARE(after.value("is_deleted", -1), stored);
        // Every other key as read, but the update date that the server writes.
        after["is_deleted"] = before.value("is_deleted", -1);
        after["update_date"] = before.value("update_date", Json());
        after.erase("lstAddress");
        after.erase("lstCommunication");
        after.erase("lstExtraInfo");
        after.erase("lstItemResource");
        for (const auto& [key, value] : before.items())
            QCOMPARE(textOf(after, key.c_str()), textOf(before, key.c_str()));
    }

    void refresh_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QStringList>("green");
        QTest::addColumn<QStringList>("red");
        // `failure` is the status given to the read, 0 for none. Exactly one of the two lists
        // holds a message, since a reload asked for by the user reports its outcome.
        QTest::newRow("read") << 0 << QStringList { "Données rafraîchies" } << QStringList();
        QTest::newRow("failed") << 500 << QStringList()
                                << QStringList { "Erreur lors du rafraîchissement" };
    }

    void refresh()
    {
        QFETCH(int, failure);
        QFETCH(QStringList, green);
        QFETCH(QStringList, red);
        open();
        tab().companyCard()->startEditing();
        typeInto(QStringLiteral("Rue"), QStringLiteral("Brouillon"));
        // Renames the company on the server after the tab has read it, so the header tells whether
        // the new read was applied: "Atelier Rouge" if so, "Atelier Brun" if it failed.
        m_fixture->seedCompany(9, { { "name", "Atelier Rouge" } });
        if (failure)
            server().failNext(companyEntityPath, failure);
        tab().refreshButton()->click();
        // Checked right after the click, without polling: the button has to be off before click()
        // returns, so that a second click cannot start another reload. Its return to enabled marks
        // the end, for a failed read too.
        QVERIFY(!tab().refreshButton()->isEnabled());
        QTRY_VERIFY(tab().refreshButton()->isEnabled());
        QCOMPARE(toasts().messages(ToasterColor::green), green);
        QCOMPARE(toasts().messages(ToasterColor::red), red);
        QCOMPARE(tab().header()->fullname(),
            failure ? QStringLiteral("Atelier Brun") : QStringLiteral("Atelier Rouge"));
        // A reload saves nothing: the card keeps its mark and the typed text.
        QVERIFY(generalDirty());
        // The reload brings a new record while the card is being edited, and the draft must
        // survive it whether the read worked or not.
        QCOMPARE(
            tab().editForm()->field(QStringLiteral("Rue"))->text(), QStringLiteral("Brouillon"));
    }
};

AUMIRA_TEST(TestGeneralTabCompany)
#include "tst_general_tab_company.moc"
