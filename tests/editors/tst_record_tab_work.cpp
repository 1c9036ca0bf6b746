/*
 * Opens a seeded contact in a record tab, leaves three edits unsaved at once, then saves them one
 * after another through the real buttons. Each stage is checked from several sides: the list of
 * unsaved entries, the tab's dirty flag, the editors on screen and the rows in the server's store.
 * Scripted answers stand in for the user whenever closing the tab raises a question, and the
 * number of questions asked so far tells whether a close asked at all.
 */
#include "await_task.h"
#include "editor_world.h"
#include "generous_waits.h"
#include "scripted_dialog_presenter.h"
#include "test_registry.h"

#include "data/models/contact.h"
#include "data/providers/app_container.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/tab_notifier.h"
#include "data/providers/unsaved_work_list.h"
#include "data/providers/work_entry.h"
#include "presentation/kit/choice_box.h"
#include "presentation/kit/edit_field.h"
#include "presentation/pages/home_page.h"
#include "presentation/pages/record/record_detail_view.h"
#include "presentation/widgets/home_app_bar.h"
#include "presentation/widgets/record/communication_dialog.h"
#include "presentation/widgets/record/contact_edit_form.h"
#include "presentation/widgets/record/editable_section_card.h"
#include "presentation/widgets/record/general_tab_client.h"
#include "presentation/widgets/record/general_tab_operations.h"
#include "presentation/widgets/record/section_list_card.h"
#include "presentation/widgets/record/site_room_choices.h"
#include "presentation/widgets/tab_strip_item.h"
#include "utils/helper.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Searches the whole subtree for the exact text and gives null when nothing matches. The callers
// click the result unchecked, so the label must exist under the widget they pass.
QPushButton* buttonReading(QWidget* parent, const QString& text)
{
    for (QPushButton* button : parent->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

// A record tab whose editors each hold typed work: the contact card, the location card and a
// phone's dialog. Each is its own entry of the unsaved work: a save clears its own entry only,
// the tab stays marked while any holds typed work, and its close mark asks before the work goes.
class TestRecordTabWork : public QObject
{
    Q_OBJECT

private slots:
    // The unsaved entries go from 3 to 2, 1 and 0. The tab is asked to close at 2 and at 1, where
    // the answer is no, and at 0, where it has to go unasked.
    void aSaveKeepsTheOtherEditorsWork()
    {
        EditorWorld world;
        // The only site of the tenant, so that the location card has exactly one choice to offer.
        world.server().store().insert("location.site",
            { { "id", 1 }, { "id_client", SessionLockFixture::tenant }, { "is_deleted", 0 },
                { "name", "Centre" } });
        // The world was signed in before the site was stored, so the reference data is read again
        // before the tab opens.
        awaitTask(world.container().records()->referenceDataNotifierProvider()->refresh());
        Contact sophie;
        // The contact is built from its stored row, so the tab starts from what the server holds.
        for (const Json& row : world.server().store().list(
                 "person.contact", SessionLockFixture::tenant, {}, std::nullopt)) {
            if (row.value("id", 0) == SessionLockFixture::contactId)
                sophie = Contact::fromJson(row);
        }
        Helper::openTab(world.container(), std::make_shared<const Contact>(sophie));
        RecordDetailView* view = nullptr;
        // The assignment sits inside the polled condition: the search is repeated until the view
        // exists and is visible.
        QTRY_VERIFY((view = world.home()->findChild<RecordDetailView*>()) && view->isVisible());
        auto* tab = qobject_cast<GeneralTabClient*>(view->generalTab());
        QVERIFY(tab);
        // A copy, still usable once the tab and its view are gone.
        const QString tabId = view->tabId();
        TabNotifier& tabs = *world.container().tabProvider();
        const UnsavedWorkList& work = *world.container().unsavedWork();
        // The index is looked up on each call, and a closed tab (-1) reads as unmarked instead of
        // indexing out of range.
        const auto generalMark = [&tabs, &tabId] {
            const int index = tabs.state().indexOf(tabId);
            return index >= 0 && tabs.state().openedTabs.at(index).generalDirty;
        };

        EditableSectionCard* contact = tab->contactCard();
        contact->startEditing();
        QLineEdit* lastname = tab->contactForm()->field(QStringLiteral("Nom"))->lineEdit();
        // With the old name selected, the typed text replaces it instead of being added to it.
        lastname->selectAll();
        QTest::keyClicks(lastname, QStringLiteral("Brouillon"));
        EditableSectionCard* location = tab->locationCard();
        location->startEditing();
        QComboBox* sites = location->findChild<SiteRoomChoices*>()->siteBox()->comboBox();
        QCOMPARE(sites->count(), 1);
        sites->setCurrentIndex(0);
        // `setCurrentIndex` does not emit `activated`, which Qt keeps for a choice made by the
        // user, so the test emits it.
        emit sites->activated(0);
        tab->section(GeneralTabClient::Section::communications)->addButton()->click();
        CommunicationDialog* phone = nullptr;
        QTRY_VERIFY((phone = shownDialog<CommunicationDialog>()));
        QTest::keyClicks(phone->valueField()->lineEdit(), QStringLiteral("0611223344"));
        // One entry each for the contact card, the location card and the phone's dialog, which
        // belongs to the same tab although it is a window of its own.
        QCOMPARE(work.unsavedEntries().size(), 3);
        for (const WorkEntry* entry : work.unsavedEntries())
            QCOMPARE(entry->tabId(), tabId);
        QTRY_VERIFY(generalMark());

        // The contact card's save clears the card's entry alone.
        buttonReading(contact, QStringLiteral("Sauvegarder"))->click();
        QTRY_VERIFY(!contact->isEditing());
        QCOMPARE(world.rowsHolding("person.contact", "lastname", QStringLiteral("Brouillon")), 1);
        QVERIFY(!contact->work()->isUnsaved());
        QVERIFY(location->work()->isUnsaved());
        QVERIFY(location->isEditing());
        QCOMPARE(work.unsavedEntries().size(), 2);
        QVERIFY(generalMark());

        // The close mark asks, naming the tab's work; "no" keeps the tab and what was typed.
        ScriptedDialogPresenter& questions = world.env().dialogs();
        const auto closeTab = [&world, &tabs, &tabId] {
            // The strip's items are taken in the order of the opened tabs. The tab must still be
            // open here, as an index of -1 has no item.
            TabStripItem* item = world.home()->appBar()->tabItems().at(tabs.state().indexOf(tabId));
            QTest::mouseClick(item, Qt::LeftButton, {}, item->closeMarkRect().center());
        };
        // The answer has to be waiting before the click that raises the question.
        questions.queueConfirmation(false);
        closeTab();
        // The recorded questions add up over the test: 1 here, 2 after the next refused close.
        QTRY_COMPARE(questions.confirmations().size(), 1);
        QCOMPARE(questions.confirmations().at(0).title,
            QStringLiteral("Modifications non enregistrées"));
        QVERIFY(questions.confirmations().at(0).message.contains(QStringLiteral("Sophie")));
        QTRY_VERIFY(tabs.state().indexOf(tabId) >= 0);
        QVERIFY(phone->isVisible());

        // The phone saved: the location card keeps its mark, and the tab still asks.
        const int sent = world.server().callCount("/object/save");
        // The calls are counted before the click, so that earlier saves cannot satisfy the wait
        // below.
        phone->acceptButton()->click();
        QTRY_VERIFY(world.server().callCount("/object/save") > sent);
        // A call that reached the server may not be finished; the row is read only once the tab's
        // operations are idle.
        QTRY_VERIFY(!tab->operations()->isBusy());
        QCOMPARE(
            world.rowsHolding("person.communication", "value", QStringLiteral("0611223344")), 1);
        QTRY_COMPARE(work.unsavedEntries().size(), 1);
        // The same object, not merely one entry left: the remaining work is the location card's.
        QCOMPARE(work.unsavedEntries().front(), location->work());
        QVERIFY(location->isEditing());
        QVERIFY(generalMark());
        questions.queueConfirmation(false);
        closeTab();
        QTRY_COMPARE(questions.confirmations().size(), 2);
        QTRY_VERIFY(tabs.state().indexOf(tabId) >= 0);

        // The last one saved: nothing is marked, and the tab closes without a question.
        buttonReading(location, QStringLiteral("Sauvegarder"))->click();
        QTRY_VERIFY(!location->isEditing());
        QVERIFY(work.unsavedEntries().isEmpty());
        QTRY_VERIFY(!generalMark());
        closeTab();
        // -1 means that the tab is no longer among the opened ones.
        QTRY_COMPARE(tabs.state().indexOf(tabId), -1);
        // Still 2, so this close asked nothing; no answer was queued for it either.
        QCOMPARE(questions.confirmations().size(), 2);
    }
};

AUMIRA_TEST(TestRecordTabWork)

#include "tst_record_tab_work.moc"
