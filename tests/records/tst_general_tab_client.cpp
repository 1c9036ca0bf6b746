/*
 * Drives a contact's general tab through its widgets against a test server and compares three
 * things afterwards: the tab state, what the widgets show, and the rows in the server's store.
 * Each case gets its own fixture, and most begin with open(), which returns once the silent reload
 * after the first frame has been applied and logged. Rows that a section should show go into the
 * store before the tab opens. Failures and late answers are scripted after it, or the opening read
 * would use them up. Work started by a direct call is awaited as a task, work started by a click
 * or a shortcut is polled for.
 */
#include "await_task.h"
#include "record_fixture.h"
#include "test_registry.h"

#include "data/providers/locale_notifier.h"
#include "data/providers/session_notifier.h"
#include "data/providers/tab_notifier.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/edit_field.h"
#include "presentation/kit/elided_label.h"
#include "presentation/pages/record/client_detail_view.h"
#include "presentation/widgets/record/contact_details_view.h"
#include "presentation/widgets/record/contact_edit_form.h"
#include "presentation/widgets/record/contact_form_state.h"
#include "presentation/widgets/record/editable_section_card.h"
#include "presentation/widgets/record/general_tab_client.h"
#include "presentation/widgets/record/general_tab_operations.h"
#include "presentation/widgets/record/info_row.h"
#include "presentation/widgets/record/record_header.h"
#include "presentation/widgets/record/section_list_card.h"
#include "presentation/widgets/record/sub_record_row.h"
#include "presentation/widgets/tab_button.h"
#include "utils/helper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using Section = GeneralTabClient::Section;

namespace {
// The path of the tab's reads, used to count reloads and to script a failure or a late answer for
// the next one. Its 5 has to match the id given to seedContact().
const std::string clientEntityPath = "/entity/person/5";

// Follows the order of the card's rows, so a comparison also checks that order. A card without
// rows gives an empty list, which is how a case states that a deactivated row has gone.
QStringList sectionTitles(const SectionListCard& card)
{
    QStringList titles;
    for (const SubRecordRow* row : card.rows())
        titles << row->data().title;
    return titles;
}
} // namespace

// A contact's general tab against the test server: what it shows, what its cards save, its
// reloads and their order, the soft deletes of the contact and of its sub-records.
class TestGeneralTabClient : public QObject
{
    Q_OBJECT

private:
    // Declared before the view because members are destroyed in reverse order: the view holds a
    // pointer to this fixture's container and has to go first.
    std::unique_ptr<RecordFixture> m_fixture;
    // Null until a case has created its view, so tab() must not be called before that.
    std::unique_ptr<ClientDetailView> m_view;
    // The key by which the tab is found again in the state. A case that builds its view without
    // open() has to set it too, or shownRecord() looks up the wrong tab.
    QString m_tabId;

    TabNotifier& tabs() { return *m_fixture->container().tabProvider(); }
    testserver::TestServer& server() { return m_fixture->server(); }
    ToastRecorder& toasts() { return m_fixture->env().toasts(); }
    GeneralTabClient& tab() { return *m_view->generalTabClient(); }

    // Looks the tab up by id at each call, so it sees the record that a reload or a save has just
    // put there. An index out of range gives a default tab, hence a null record instead of a
    // crash.
    std::shared_ptr<const Entity> shownRecord()
    {
        return tabs().state().openedTabs.value(tabs().state().indexOf(m_tabId)).entity;
    }

    // Null when the tab's record is not a Contact. Callers dereference the result at once, so they
    // need a contact's tab to be open.
    std::shared_ptr<const Contact> shownContact()
    {
        return std::dynamic_pointer_cast<const Contact>(shownRecord());
    }

    // Opens contact 5 with `opened` as the tab's record, shows it and waits for the reload
    // after the first frame.
    void open(std::shared_ptr<const Contact> opened = {})
    {
        m_fixture->loadReferenceData();
        // The reload answers this stored row, so it has to exist before the view is shown.
        std::shared_ptr<const Contact> stored = m_fixture->seedContact(5);
        const AppTab tab = m_fixture->openTab(opened ? opened : stored);
        m_tabId = tab.id;
        // The cast is unchecked: it holds because the tab's record is a contact. The unique_ptr
        // takes over the raw pointer and deletes the previous view, if there is one.
        m_view.reset(
            static_cast<ClientDetailView*>(RecordDetailView::create(&m_fixture->container(), tab)));
        m_view->resize(1200, 900);
        m_view->show();
        // A count of 1 says that the server got the read, not that the tab has applied it, hence
        // the second wait below.
        QTRY_COMPARE(server().callCount(clientEntityPath), 1);
        // Compares pointers, not contents: the reloaded record may equal the opened one field by
        // field, and a new object is then the one sign that it was applied.
        QTRY_VERIFY(shownRecord() != tab.entity);
        // The read's activity row is written too before the case goes on.
        QTRY_COMPARE(logRows(), 1u);
        // From here a case finds just its own messages in the recorder.
        toasts().clear();
    }

    // Counts the activity rows. It stands at 1 when open() returns, for the opening read, so cases
    // expect their own rows on top of that.
    std::size_t logRows()
    {
        return server().store().list("public.log", std::nullopt, {}, std::nullopt).size();
    }

    // Selecting the whole text makes the first key replace it. Key events also make QLineEdit emit
    // textEdited, which setText() does not, so the form meets the text as a user's input. An empty
    // `text` sends no key and leaves the old value. The card has to be in edit mode first.
    void typeInto(const QString& label, const QString& text)
    {
        QLineEdit* edit = tab().contactForm()->field(label)->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Reads contact 5 from the server's store, not from the tab, to prove what was really saved. A
    // string comes back as it is, another value as JSON text: the number 4 gives "4", and both
    // null and a missing key give "null".
    QString storedText(const char* key)
    {
        const Json value = m_fixture->storedRow("person.contact", 5)->value(key, Json());
        return value.is_string() ? QString::fromStdString(value.get<std::string>())
                                 : QString::fromStdString(value.dump());
    }

    // Returns when the save has ended, whatever its outcome, so the checks after it need no
    // polling. It tests nothing itself, which lets the failing saves use it too.
    void save(EditableSectionCard* card) { awaitTask(card->save()); }

private slots:
    // Qt Test calls this before each case and before each data row, so stored rows, scripted
    // failures and queued answers do not carry over to the next one.
    void init() { m_fixture = std::make_unique<RecordFixture>(); }

    void cleanup()
    {
        // The view goes before the fixture whose container it points to.
        m_view.reset();
        m_fixture.reset();
    }

    // At 1200×900 with both sidebars open a record tab gets about 480 pixels: every action
    // stays inside the area that the tab shows or scrolls to.
    void narrowTabKeepsEveryActionWithinReach()
    {
        open();
        // Narrowed after opening at 1200, so the layout has to shrink. The processEvents() call
        // below delivers the pending resize and layout events before anything is measured.
        m_view->resize(480, 900);
        QCoreApplication::processEvents();
        auto* scroll = tab().findChild<QScrollArea*>();
        QVERIFY(scroll);
        QWidget* content = scroll->widget();
        // What is wider than the tab scrolls to: the bar shows and reaches the content's end.
        QTRY_VERIFY(content->width() <= scroll->viewport()->width()
            || (scroll->horizontalScrollBar()->isVisible()
                && content->width()
                    <= scroll->viewport()->width() + scroll->horizontalScrollBar()->maximum()));
        // Searches the whole tree under the content, so buttons nested in cards and rows are
        // included.
        const QList<QAbstractButton*> buttons = content->findChildren<QAbstractButton*>();
        QVERIFY(!buttons.isEmpty());
        for (QAbstractButton* button : buttons) {
            // Asks whether the button would show if the content did. Buttons that the current mode
            // hides have no meaningful place and are skipped.
            if (!button->isVisibleTo(content))
                continue;
            // Clipped by no parent between the button and the scrolled content.
            QRect shown(button->mapTo(content, QPoint(0, 0)), button->size());
            // Cuts the button's rectangle by each parent in turn. A button 100 wide at x = 420 in
            // a parent 480 wide keeps 60, and the size comparison below then fails. The walk ends
            // because each button found is a descendant of the content.
            for (QWidget* parent = button->parentWidget(); parent != content;
                 parent = parent->parentWidget())
                shown &= QRect(parent->mapTo(content, QPoint(0, 0)), parent->size());
            // The second condition matters for a direct child of the content, for which the loop
            // above does not run. The tooltip is in the message because a button may carry no
            // text.
            QVERIFY2(shown.size() == button->size() && content->rect().contains(shown),
                qPrintable(button->text() + button->toolTip()));
        }
    }

    // In the narrow tab (the cards one above the other, as narrow as the contact's card allows)
    // a caption that no longer fits is cut with an ellipsis and offers its whole text as tooltip;
    // one that fits is drawn whole, without a tooltip.
    void narrowTabElidesTheCardsCaptions()
    {
        open();
        m_view->resize(360, 900);
        QCoreApplication::processEvents();
        InfoRow* birth = tab().detailsView()->row(QStringLiteral("Date de naissance"));
        InfoRow* name = tab().detailsView()->row(QStringLiteral("Nom"));
        // Takes the first elided label found in the row, which is its caption.
        const auto captionOf = [](InfoRow* row) { return row->findChild<ElidedLabel*>(); };
        // The labels have no usable width until the layout has run, and eliding depends on that
        // width.
        QTRY_VERIFY(captionOf(birth)->width() > 0);
        // Grabbing makes the label paint, so the shown text and the tooltip read below belong to
        // the present width.
        captionOf(birth)->grab();
        captionOf(name)->grab();
        // text() keeps the whole caption, while shownText() is what was drawn. The two differ here
        // and agree for the short "NOM".
        QCOMPARE(captionOf(birth)->text(), QStringLiteral("DATE DE NAISSANCE"));
        QVERIFY2(captionOf(birth)->shownText().endsWith(u'…'),
            qPrintable(captionOf(birth)->shownText()));
        QCOMPARE(captionOf(birth)->toolTip(), QStringLiteral("DATE DE NAISSANCE"));
        // The caption is cut to fit its row, not drawn beyond it.
        QVERIFY(captionOf(birth)->width() <= birth->width());
        QCOMPARE(captionOf(name)->shownText(), QStringLiteral("NOM"));
        QVERIFY(captionOf(name)->toolTip().isEmpty());
    }

    // A name written with a right-to-left override shows as written, in the tab and in the
    // record's header, and what was typed stays stored.
    void nameWithADirectionOverrideShowsAsWritten()
    {
        // U+202E makes the characters after it display in reverse order: left in place, "fdp.exe"
        // would read as "exe.pdf".
        const QString typed = QString(QChar(0x202E)) + QStringLiteral("fdp.exe");
        m_fixture->loadReferenceData();
        const AppTab opened = m_fixture->openTab(
            m_fixture->seedContact(5, { { "lastname", typed.toStdString() } }));
        // The expected title has no override character. QString compares each code unit, so one
        // left in the title would fail here although it is invisible.
        QCOMPARE(opened.title, QStringLiteral("Aimé, fdp.exe"));
        m_tabId = opened.id;
        m_view.reset(static_cast<ClientDetailView*>(
            RecordDetailView::create(&m_fixture->container(), opened)));
        m_view->show();
        QTRY_COMPARE(tab().header()->fullname(), QStringLiteral("Aimé, fdp.exe"));
        // The store still holds eight characters, the override and the seven visible ones: it is
        // taken out for display alone.
        QCOMPARE(textOf(*m_fixture->storedRow("person.contact", 5), "lastname"), typed);
    }

    void showsTheOpenedRecordThenTheServersSilently()
    {
        server().store().insert("public.extra_info",
            { { "id", 60 }, { "id_client", 7 }, { "is_deleted", 0 }, { "resource", "ex_person" },
                { "id_resource", 5 }, { "description", "allergie" }, { "value", "Pollen" } });
        // A copy, so that changing the first name leaves the stored contact as it was. The tab
        // then starts with "Ancien" while the server answers "Aimé", which tells the two records
        // apart in the header.
        auto opened = std::make_shared<Contact>(*m_fixture->seedContact(5));
        opened->firstname = QStringLiteral("Ancien");
        m_fixture->loadReferenceData();
        const AppTab openedTab = m_fixture->openTab(opened);
        m_tabId = openedTab.id;
        // Set before the view is created, to show further down that the view starts on its first
        // sub-tab even so.
        tabs().updateSubTabIndex(m_tabId, 2);
        m_view.reset(static_cast<ClientDetailView*>(
            RecordDetailView::create(&m_fixture->container(), openedTab)));
        // Checked before show(), since the reload waits for the first frame: this is still the
        // record that the tab was opened with.
        QCOMPARE(tab().header()->fullname(), QStringLiteral("Ancien, Delorme"));
        m_view->show();
        QTRY_COMPARE(tab().header()->fullname(), QStringLiteral("Aimé, Delorme"));
        QCOMPARE(m_view->currentIndex(), 0);
        // Neither a green nor a red message: nobody asked for this reload.
        QVERIFY(toasts().toasts().isEmpty());
        ContactDetailsView* details = tab().detailsView();
        // inkFault() gives an empty string when the value is drawn in the expected colour,
        // otherwise a text that says what differs.
        const QString statusInk
            = inkFault(details->row(QStringLiteral("Statut")), QColor(0, 255, 0));
        QVERIFY2(statusInk.isEmpty(), qPrintable(statusInk));
        QCOMPARE(details->row(QStringLiteral("Genre"))->value(), QStringLiteral("Féminin"));
        QCOMPARE(details->row(QStringLiteral("Local"))->value(), QStringLiteral("Salle 1"));
        QCOMPARE(details->row(QStringLiteral("Note"))->value(), QStringLiteral("Aucune note"));
        QCOMPARE(details->row(QStringLiteral("Dossier"))->value(), QStringLiteral("---"));
        QCOMPARE(tab().header()->creator(), QStringLiteral("claire"));
        QCOMPARE(tab().header()->activeText(), QStringLiteral("Client Actif"));
        QCOMPARE(sectionTitles(*tab().section(Section::extraInfos)), QStringList { "allergie" });
        QVERIFY(tab().section(Section::products)->isEmptyTextShown());
    }

    // A tab open while the language changes shows its translated texts in the new language at
    // once (a communication's kind, the status choices), and keeps what was typed.
    void openTabFollowsTheLanguage()
    {
        server().store().insert("person.communication",
            { { "id", 41 }, { "id_client", 7 }, { "is_deleted", 0 }, { "resource", "person" },
                { "id_resource", 5 }, { "ordre", 1 }, { "key", "phone" }, { "value", "06" },
                { "note", "Travail" } });
        // Both languages are loaded up front, so the change below can be checked at once, without
        // polling.
        awaitTask(Helper::loadLanguageProperties(QStringLiteral("fr")));
        awaitTask(Helper::loadLanguageProperties(QStringLiteral("en")));
        open();
        // Fetches the row anew at each call. A pointer kept across the language change could
        // dangle if the section rebuilds its rows.
        const auto subtitle = [this] {
            return tab().section(Section::communications)->rows().first()->data().subtitle;
        };
        QCOMPARE(subtitle(), QStringLiteral("Travail (Téléphone)"));
        tab().contactCard()->startEditing();
        typeInto(QStringLiteral("Prénom"), QStringLiteral("Tape"));
        QComboBox* statuses = tab().contactForm()->statusBox()->comboBox();
        // findText() matches the whole text by default, so "actif" and "active" cannot be taken
        // for each other. The later search for "actif" gives -1, which shows that the choices were
        // replaced, not added to.
        QVERIFY(statuses->findText(QStringLiteral("actif")) >= 0);

        m_fixture->container().currentLocaleProvider()->setState(
            LocaleNotifier::localeOf(QStringLiteral("en")));
        QCOMPARE(subtitle(), QStringLiteral("Travail (Phone)"));
        QVERIFY(statuses->findText(QStringLiteral("active")) >= 0);
        QCOMPARE(statuses->findText(QStringLiteral("actif")), -1);
        QCOMPARE(
            tab().contactForm()->field(QStringLiteral("Prénom"))->text(), QStringLiteral("Tape"));
        // Puts French back, the language whose texts the other cases compare.
        m_fixture->container().currentLocaleProvider()->setState(
            LocaleNotifier::localeOf(QStringLiteral("fr")));
    }

    void cardSaveSendsTheFormAndKeepsTheLinks()
    {
        // Contact 5 stands on side a of the relation, so the section's title is the name on side
        // b.
        server().store().insert("person.relation",
            { { "id", 40 }, { "id_client", 7 }, { "is_deleted", 0 }, { "id_contact_a", 5 },
                { "id_contact_b", 6 }, { "contactb_name", "Lucas Petit" }, { "autorized", 1 } });
        server().store().insert("person.contact_company",
            { { "id", 41 }, { "id_client", 7 }, { "is_deleted", 0 }, { "id_contact", 5 },
                { "company_name", "Atelier Étoile" } });
        open();
        QCOMPARE(sectionTitles(*tab().section(Section::relations)), QStringList { "Lucas Petit" });
        EditableSectionCard* card = tab().contactCard();
        card->startEditing();
        typeInto(QStringLiteral("Téléphone"), QStringLiteral("06 12 34 56 78"));
        // The flag in the tab state and the mark on the sub-tab's button are checked separately,
        // as the button has to follow the state.
        QVERIFY(tabs().state().openedTabs[tabs().state().indexOf(m_tabId)].generalDirty);
        QCOMPARE(m_view->button(0)->mark(), TabButton::Mark::dirty);

        save(card);
        QVERIFY(!card->isEditing());
        // The same text is expected in the store and in the tab's record, so the tab has taken
        // over what it saved.
        QCOMPARE(storedText("phone"), QStringLiteral("06 12 34 56 78"));
        QCOMPARE(shownContact()->phone, QStringLiteral("06 12 34 56 78"));
        QCOMPARE(
            toasts().messages(ToasterColor::green), QStringList { "Enregistré avec succès !" });
        QCOMPARE(m_view->button(0)->mark(), TabButton::Mark::saved);
        // The saved record keeps the links that the contact's writer leaves out.
        QCOMPARE(sectionTitles(*tab().section(Section::relations)), QStringList { "Lucas Petit" });
        QCOMPARE(
            sectionTitles(*tab().section(Section::companies)), QStringList { "Atelier Étoile" });
        // Polled for, since the activity row may arrive after save() has returned: one row from
        // the opening read and one from the save make 2.
        QTRY_COMPARE(logRows(), 2u);
        // The form keeps what was saved.
        QCOMPARE(tab().contactForm()->texts().phone, QStringLiteral("06 12 34 56 78"));
    }

    void locationCardChoosesASiteAndForgetsTheRoom()
    {
        open();
        tab().locationCard()->startEditing();
        tab().formState()->setSite(4);
        // The room goes as soon as another site is chosen, before any save, because it belongs to
        // the former site. The seeded contact starts in "Salle 1", so there is something to
        // forget.
        QVERIFY(!tab().formState()->selections().localId);
        save(tab().locationCard());
        // The form selects a site by its id, 4, but the contact's row holds the site's name.
        QCOMPARE(storedText("site"), QStringLiteral("Annexe"));
        // at() throws on a missing key, so the row must hold id_local with an explicit null.
        QVERIFY(m_fixture->storedRow("person.contact", 5)->at("id_local").is_null());
        QCOMPARE(tab().locationRow(QStringLiteral("Site"))->value(), QStringLiteral("Annexe"));
    }

    // Each card's "Annuler" gives up its own typed work: the location card's leaves the sex
    // chosen in the contact card, which its save stores.
    void locationCardCancelKeepsTheContactCardsChoices()
    {
        open();
        tab().contactCard()->startEditing();
        tab().formState()->setSex(QStringLiteral("male"));
        // The sex was set on the form state directly, without a widget, so the card has to be told
        // that it has unsaved work.
        tab().contactCard()->markTyped();
        tab().locationCard()->startEditing();
        tab().formState()->setSite(4);
        tab().locationCard()->markTyped();
        tab().locationCard()->cancel();
        QCOMPARE(tab().formState()->selections().sex, QStringLiteral("male"));
        // The location card's own choice is back to the site of the record, although both cards
        // share one form state.
        QCOMPARE(tab().formState()->selections().siteId, shownContact()->idSite);
        QVERIFY(tab().contactCard()->isEditing());
        save(tab().contactCard());
        QCOMPARE(storedText("sex"), QStringLiteral("male"));
    }

    void failedCardSave_data()
    {
        // `status` is the server's answer to the save. An empty `red` stands for no red message: a
        // 401 shows up as a refused session instead.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("red");
        QTest::addColumn<bool>("warned");
        QTest::newRow("500") << 500
                             << "Erreur à la sauvegarde ! Le serveur a rencontré une erreur (500)."
                             << false;
        QTest::newRow("401") << 401 << QString() << true;
    }

    void failedCardSave()
    {
        QFETCH(int, status);
        QFETCH(QString, red);
        QFETCH(bool, warned);
        open();
        // Kept to compare the pointer later: a failed save must leave this very record in the tab.
        const std::shared_ptr<const Entity> before = shownRecord();
        EditableSectionCard* card = tab().contactCard();
        card->startEditing();
        typeInto(QStringLiteral("Nom"), QStringLiteral("Martin"));
        // Scripted after open(), right before the save that has to meet it.
        server().failNext("/object/save", status);
        save(card);
        // Not saved: the card stays in edit mode with what was typed.
        QVERIFY(card->isEditing());
        QCOMPARE(shownRecord(), before);
        QCOMPARE(toasts().messages(ToasterColor::red),
            red.isEmpty() ? QStringList() : QStringList { red });
        QCOMPARE(m_fixture->container().sessionProvider()->state() == SessionState::SessionRefused,
            warned);
        QCOMPARE(tab().contactForm()->texts().lastname, QStringLiteral("Martin"));
        QCOMPARE(m_view->button(0)->mark(), TabButton::Mark::dirty);
        // A failed save has to release the busy state just as a successful one does.
        QVERIFY(!tab().operations()->isBusy());
    }

    void cancelRefillsFromTheCurrentRecord()
    {
        open();
        tab().contactCard()->startEditing();
        typeInto(QStringLiteral("Prénom"), QStringLiteral("Brouillon"));
        tab().formState()->setSex(QStringLiteral("male"));
        // Changes the row on the server behind the tab's back. The first name goes from "Aimé" to
        // the typed "Brouillon", and "Annuler" must then give "Rechargé", the record as reloaded,
        // not the one present when editing began.
        m_fixture->seedContact(5, { { "firstname", "Rechargé" } });
        awaitTask(tab().operations()->reload(false));
        tab().contactCard()->cancel();
        QCOMPARE(tab().contactForm()->texts().firstname, QStringLiteral("Rechargé"));
        QCOMPARE(tab().formState()->selections().sex, QStringLiteral("female"));
        // Back to no mark at all, not to the saved one, since nothing was saved.
        QCOMPARE(m_view->button(0)->mark(), TabButton::Mark::none);
    }

    void controlSSavesTheCardsInEditMode()
    {
        open();
        tab().contactCard()->startEditing();
        typeInto(QStringLiteral("Ville"), QStringLiteral("Lyon"));
        m_view->saveShortcut();
        // The shortcut is not awaited here, so the case polls. A failed save would keep the card
        // in edit mode, so once it has left that mode the stored city can be read.
        QTRY_VERIFY(!tab().contactCard()->isEditing());
        QCOMPARE(storedText("city"), QStringLiteral("Lyon"));
    }

    void deactivation_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("stored");
        // `failure` is the status for the save, 0 for none, and `stored` the expected is_deleted.
        // A refused question and a failed save both leave the contact active.
        QTest::newRow("confirmed") << true << 0 << "Client Inactif" << 1;
        QTest::newRow("cancelled") << false << 0 << "Client Actif" << 0;
        QTest::newRow("failed") << true << 500 << "Client Actif" << 0;
    }

    void deactivation()
    {
        QFETCH(bool, confirmed);
        QFETCH(int, failure);
        QFETCH(QString, header);
        QFETCH(int, stored);
        open();
        // The answer has to be queued before the call, because the question is put while the task
        // runs.
        m_fixture->env().dialogs().queueConfirmation(confirmed);
        if (failure)
            server().failNext("/object/save", failure);
        awaitTask(tab().deactivateClient());
        // value(0) gives an empty request if no question was asked, so the comparisons below fail
        // instead of reading out of range.
        const ConfirmationRequest asked = m_fixture->env().dialogs().confirmations().value(0);
        QCOMPARE(asked.title, QStringLiteral("Supprimer le dossier?"));
        QCOMPARE(asked.message, QStringLiteral("Voulez-vous désactiver le client?"));
        QCOMPARE(tab().header()->activeText(), header);
        // The default of -1 equals neither expected value, so a missing key cannot pass for "not
        // deleted".
        QCOMPARE(m_fixture->storedRow("person.contact", 5)->value("is_deleted", -1), stored);
        QCOMPARE(toasts().messages(ToasterColor::red).size(), failure ? 1 : 0);
    }

    void subRecordDeactivation_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("failure");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QStringList>("red");
        QTest::addColumn<QStringList>("rows");
        // `rows` is what the section lists while inactive rows are hidden: nothing after a
        // success, the address otherwise.
        QTest::newRow("confirmed") << true << 0 << 1 << QStringList() << QStringList();
        QTest::newRow("cancelled")
            << false << 0 << 0 << QStringList() << QStringList { "Rue A, Lyon" };
        QTest::newRow("failed") << true << 500 << 0
                                << QStringList { "Erreur lors de l'enregistrement. Le serveur a "
                                                 "rencontré une erreur (500)." }
                                << QStringList { "Rue A, Lyon" };
    }

    void subRecordDeactivation()
    {
        QFETCH(bool, confirmed);
        QFETCH(int, failure);
        QFETCH(int, stored);
        QFETCH(QStringList, red);
        QFETCH(QStringList, rows);
        server().store().insert("location.address",
            { { "id", 50 }, { "id_client", 7 }, { "is_deleted", 0 }, { "resource", "person" },
                { "id_resource", 5 }, { "street", "Rue A" }, { "city", "Lyon" } });
        open();
        SectionListCard* addresses = tab().section(Section::addresses);
        QCOMPARE(sectionTitles(*addresses), QStringList { "Rue A, Lyon" });
        m_fixture->env().dialogs().queueConfirmation(confirmed);
        if (failure)
            server().failNext("/object/save", failure);
        // Counted from here, since the opening read is already in the figure. A successful
        // deactivation adds one read, the two other outcomes none.
        const int reads = server().callCount(clientEntityPath);
        addresses->rows().first()->toggleButton()->click();
        QTRY_COMPARE(m_fixture->env().dialogs().confirmations().size(), 1);
        QCOMPARE(m_fixture->env().dialogs().confirmations().first().title,
            QStringLiteral("Désactiver ?"));
        // Each outcome needs its own wait: a success ends in a green message, a failure in a red
        // one. A cancelled question leaves no sign to poll for, so a short fixed wait gives an
        // unwanted save the time to show.
        if (confirmed && !failure)
            QTRY_COMPARE(toasts().messages(ToasterColor::green), QStringList { "Enregistré !" });
        else if (failure)
            QTRY_COMPARE(toasts().messages(ToasterColor::red), red);
        else
            QTest::qWait(50);
        QCOMPARE(server().callCount(clientEntityPath), reads + (confirmed && !failure ? 1 : 0));
        QCOMPARE(m_fixture->storedRow("location.address", 50)->value("is_deleted", -1), stored);
        QCOMPARE(sectionTitles(*addresses), rows);
        // With the switch on, the deactivated row shows struck through, restorable.
        tab().showInactiveSwitch()->setChecked(true);
        // Whatever the outcome, the switch brings the address into the list. The next check tells
        // a deactivated row from one that stayed active.
        QCOMPARE(sectionTitles(*addresses), QStringList { "Rue A, Lyon" });
        QCOMPARE(addresses->rows().first()->data().inactive, stored == 1);
    }

    void aReloadStartedBeforeASaveIsNotApplied()
    {
        open();
        // The reload answers the contact as it was before the save, late.
        Json stale = *m_fixture->storedRow("person.contact", 5);
        const Json envelope { { "type", "entity" }, { "success", true }, { "message", "" },
            { "data", stale } };
        // The next read is answered after 300 ms with the contact as copied before the save, so
        // the save made meanwhile ends first and the older data arrives last.
        server().context().faults.scriptNext(clientEntityPath,
            testserver::ScriptedCall { 300ms, testserver::ScriptedReply { 200, envelope.dump() } });
        bool reloaded = false;
        // The lambda must outlive its coroutine: the captures live in the lambda object, not in
        // the coroutine's frame. Naming it keeps it alive until the case ends.
        auto reload = [&]() -> QCoro::Task<> {
            co_await tab().operations()->reload(false);
            reloaded = true;
        };
        // A QCoro task starts at the call. It is not awaited, so the save below overlaps it.
        auto running = reload();
        tab().contactCard()->startEditing();
        typeInto(QStringLiteral("Nom"), QStringLiteral("Martin"));
        save(tab().contactCard());
        QCOMPARE(shownContact()->lastname, QStringLiteral("Martin"));
        // The late answer has to be in before the next check means anything: "Martin" must still
        // stand, not the "Delorme" that the answer carried.
        QTRY_VERIFY(reloaded);
        QCOMPARE(shownContact()->lastname, QStringLiteral("Martin"));
        // A reload started after the save is applied.
        awaitTask(tab().operations()->reload(true));
        QCOMPARE(shownContact()->lastname, QStringLiteral("Martin"));
        // Takes the last message, because the save has left a green one of its own before it.
        QCOMPARE(
            toasts().messages(ToasterColor::green).last(), QStringLiteral("Données rafraîchies"));
    }

    void announcedReloadFailureSaysSo()
    {
        open();
        // Set after open(), whose own read would otherwise meet the failure.
        server().failNext(clientEntityPath, 500);
        awaitTask(tab().operations()->reload(true));
        QCOMPARE(toasts().messages(ToasterColor::red),
            QStringList { "Erreur lors du rafraîchissement" });
    }
};

// The .moc include below is needed because a class with Q_OBJECT is declared in this source file
// and not in a header.
AUMIRA_TEST(TestGeneralTabClient)
#include "tst_general_tab_client.moc"
