/*
 * Drives a contact's product lines from the screen to a test server and back. The cases seed rows
 * in the server's store, open contact 5 in its view, act through the widgets, then check the
 * dialog, the notices and the stored rows. Seeding comes before open(), because opening the view
 * is what reads the record. A save is followed through confirm(), which waits for the record to be
 * read again, so later checks see reloaded data. The fixture owns the server and the container
 * that the view works on, so the view must go first when a case ends.
 */
#include "record_fixture.h"
#include "test_registry.h"

#include "data/providers/tab_notifier.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/edit_field.h"
#include "presentation/pages/record/client_detail_view.h"
#include "presentation/widgets/record/extra_info_dialog.h"
#include "presentation/widgets/record/general_tab_client.h"
#include "presentation/widgets/record/product_line_dialog.h"
#include "presentation/widgets/record/search_result_list.h"
#include "presentation/widgets/record/section_list_card.h"
#include "presentation/widgets/record/show_all_products_button.h"
#include "presentation/widgets/record/sub_record_actions.h"
#include "presentation/widgets/record/sub_record_row.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

using Section = GeneralTabClient::Section;

namespace {
// Calls to this path count the reads of contact 5: one when the view opens, one more after a
// confirmed save.
const std::string linesEntityPath = "/entity/person/5";

// Empties the field first, since key clicks add to the text already there: "3" typed into a field
// holding "2" would not give "3". An empty text just leaves the field empty, which the "empty
// price" row relies on.
void typeLine(EditField* field, const QString& text)
{
    field->lineEdit()->clear();
    QTest::keyClicks(field->lineEdit(), text);
}

// A stored line of contact 5. A tickler of 1 makes it a favourite and a deleted of 1 makes it
// inactive. The total is given, not computed: 2 × 15.0 = 30.0.
Json line(int id, int tickler, int deleted, const char* name)
{
    return { { "id", id }, { "id_client", 7 }, { "is_deleted", deleted }, { "id_item", 100 },
        { "resource", "person" }, { "id_resource", 5 }, { "item_name", name }, { "quantity", 2 },
        { "price", 15.0 }, { "tickler", tickler }, { "total", 30.0 } };
}
} // namespace

// A contact's product lines: the favourite and inactive filters, the line editor's product
// search, quantity and price, its information entries, and what reaches the server.
class TestProductLines : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RecordFixture> m_fixture;
    std::unique_ptr<ClientDetailView> m_view;

    testserver::TestServer& server() { return m_fixture->server(); }
    ToastRecorder& toasts() { return m_fixture->env().toasts(); }
    // Dereferences the view, so it can be used only after open().
    GeneralTabClient& tab() { return *m_view->generalTabClient(); }

    // Reads the flag from the tab provider's state, not from the widgets; "con_5" is the key of
    // the tab opened for contact 5.
    bool generalDirty()
    {
        const TabState& tabs = m_fixture->container().tabProvider()->state();
        return tabs.openedTabs.value(tabs.indexOf(QStringLiteral("con_5"))).generalDirty;
    }

    // Brings the view to a settled state: record read, reply applied, activity row written,
    // notices emptied. Rows that the view should show must be in the store before this call.
    void open()
    {
        m_fixture->loadReferenceData();
        const std::shared_ptr<const Contact> stored = m_fixture->seedContact(5);
        const AppTab tab = m_fixture->openTab(stored);
        // The cast is unchecked: it relies on create() building a ClientDetailView for a contact's
        // tab. The view is owned here from now on.
        m_view.reset(
            static_cast<ClientDetailView*>(RecordDetailView::create(&m_fixture->container(), tab)));
        m_view->resize(1200, 900);
        m_view->show();
        QTRY_COMPARE(server().callCount(linesEntityPath), 1);
        // The call count rises when the server gets the request, which is before the view has the
        // answer. A contact object other than the seeded one shows that the reply was applied;
        // holding the seeded one in `stored` keeps its address from being reused.
        QTRY_VERIFY(this->tab().contact() != stored);
        // The read's activity row is written too before the case goes on.
        QTRY_COMPARE(
            server().store().list("public.log", std::nullopt, {}, std::nullopt).size(), 1u);
        // Drops whatever opening the record announced, so that a case compares only its own
        // notices.
        toasts().clear();
    }

    // Polls until the current dialog is a visible line editor. Gives null on a timeout, so callers
    // check the result before using it.
    ProductLineDialog* lineDialog()
    {
        ProductLineDialog* shown = nullptr;
        const bool opened = QTest::qWaitFor(
            [&] {
                shown = qobject_cast<ProductLineDialog*>(tab().subRecordActions()->currentDialog());
                return shown && shown->isVisible();
            },
            TestWaits::receiptMs);
        // On a timeout `shown` may still point to a dialog that is not visible, hence the test on
        // `opened`.
        return opened ? shown : nullptr;
    }

    QStringList rowTitles()
    {
        QStringList titles;
        for (const SubRecordRow* row : tab().section(Section::products)->rows())
            titles << row->data().title;
        return titles;
    }

    // Accepts the dialog and waits for the save to come full circle. The read count is taken
    // before the click, because a reload that came quickly would otherwise be counted as an old
    // one. The green notices must be exactly one, so a second confirmed save in a case needs the
    // notices cleared in between.
    void confirm(ProductLineDialog* dialog)
    {
        const int reads = server().callCount(linesEntityPath);
        dialog->acceptButton()->click();
        QTRY_COMPARE(server().callCount(linesEntityPath), reads + 1);
        QTRY_COMPARE(toasts().messages(ToasterColor::green), QStringList { "Enregistré !" });
    }

    // Lists the whole table, rows marked as deleted included: a removed entry still counts in its
    // size.
    std::vector<Json> rows(const std::string& table)
    {
        return server().store().list(table, std::nullopt, {}, std::nullopt);
    }

private slots:
    // Qt Test runs this before each data row too, so the rows of a table share no stored data.
    void init() { m_fixture = std::make_unique<RecordFixture>(); }

    void cleanup()
    {
        // The view was created on the fixture's container and must be destroyed while that still
        // exists.
        m_view.reset();
        m_fixture.reset();
    }

    // The two filters are independent, so the table holds their four combinations.
    void favouriteTimesInactive_data()
    {
        QTest::addColumn<bool>("showAll");
        QTest::addColumn<bool>("showInactive");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("favourites, active") << false << false << QStringList { " - Fav" };
        QTest::newRow("favourites, inactive too")
            << false << true << QStringList { " - Fav", " - Fav off" };
        QTest::newRow("all, active") << true << false << QStringList { " - Fav", " - Plain" };
        // The expected order is also that of the ids, 201 to 204.
        QTest::newRow("all, inactive too")
            << true << true << QStringList { " - Fav", " - Plain", " - Fav off", " - Plain off" };
    }

    void favouriteTimesInactive()
    {
        QFETCH(bool, showAll);
        QFETCH(bool, showInactive);
        QFETCH(QStringList, titles);
        testserver::RowStore& store = server().store();
        store.insert("product.item_resource", line(201, 1, 0, "Fav"));
        store.insert("product.item_resource", line(202, 0, 0, "Plain"));
        store.insert("product.item_resource", line(203, 1, 1, "Fav off"));
        store.insert("product.item_resource", line(204, 0, 1, "Plain off"));
        open();
        QPushButton* flip = tab().showAllProductsButton();
        // The tooltip names what the next click will do, not the current state, so it changes once
        // the button is clicked.
        QCOMPARE(flip->toolTip(), QStringLiteral("Voir tous les produits"));
        if (showAll) {
            flip->click();
            QCOMPARE(flip->toolTip(), QStringLiteral("Voir seulement les favoris"));
        }
        tab().showInactiveSwitch()->setChecked(showInactive);
        // Compared without waiting: both filters must rebuild the rows at once, from data already
        // loaded.
        QCOMPARE(rowTitles(), titles);
        // The favourite mark leads each row; the total trails it.
        const SubRecordRow* first = tab().section(Section::products)->rows().first();
        // "Fav" comes first in all four combinations, so these checks on the first row hold
        // whatever the filters are.
        QCOMPARE(first->data().leadingStar, std::optional<bool>(true));
        QCOMPARE(first->data().subtitle, QStringLiteral("Qté: 2 "));
        QCOMPARE(first->data().trailing, std::optional<QString>("30.00$"));
    }

    // A row with an empty refusal must be saved with the last three values. In the others the
    // refusal is the expected notice and those values are unused.
    void quantityAndPrice_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("savedQuantity");
        QTest::addColumn<double>("savedPrice");
        QTest::addColumn<double>("savedTotal");
        QTest::newRow("3 × 19.99") << "3"
                                   << "19.99" << QString() << 3 << 19.99 << 59.97;
        // The comma is read as a decimal point: "12,5" is 12.5, and 2 × 12.5 = 25.0.
        QTest::newRow("decimal comma") << "2"
                                       << "12,5" << QString() << 2 << 12.5 << 25.0;
        QTest::newRow("spaces around") << " 4 "
                                       << " 0.5 " << QString() << 4 << 0.5 << 2.0;
        QTest::newRow("letters for quantity")
            << "abc"
            << "12,5"
            << "La quantité doit être un nombre entier" << 0 << 0.0 << 0.0;
        // A fraction is refused, neither rounded nor cut to 1.
        QTest::newRow("fraction for quantity")
            << "1.5"
            << "2"
            << "La quantité doit être un nombre entier" << 0 << 0.0 << 0.0;
        QTest::newRow("currency sign") << "1"
                                       << "12,5 $"
                                       << "Le prix unitaire doit être un nombre" << 0 << 0.0 << 0.0;
        // QString's number conversion accepts "inf" as a valid double, so a successful conversion
        // alone is not enough to accept a price.
        QTest::newRow("not a finite number")
            << "1"
            << "inf"
            << "Le prix unitaire doit être un nombre" << 0 << 0.0 << 0.0;
        // An empty price is refused rather than taken as 0.
        QTest::newRow("empty price") << "1"
                                     << ""
                                     << "Le prix unitaire doit être un nombre" << 0 << 0.0 << 0.0;
    }

    void quantityAndPrice()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, refusal);
        QFETCH(int, savedQuantity);
        QFETCH(double, savedPrice);
        QFETCH(double, savedTotal);
        server().store().insert("product.item_resource", line(201, 0, 0, "Conseil"));
        open();
        // The seeded line is not a favourite, so it has no row until all products are shown.
        tab().showAllProductsButton()->click();
        tab().section(Section::products)->rows().first()->editButton()->click();
        ProductLineDialog* dialog = lineDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Modifier Produit"));
        QCOMPARE(dialog->quantityField()->text(), QStringLiteral("2"));
        QCOMPARE(dialog->priceField()->text(), QStringLiteral("15.00"));
        QVERIFY(!dialog->isFavourite());
        typeLine(dialog->quantityField(), quantity);
        typeLine(dialog->priceField(), price);
        // Turns the favourite mark on; a save must then store a tickler of 1 in place of the
        // seeded 0.
        dialog->favouriteButton()->click();
        if (!refusal.isEmpty()) {
            // Counted just before the click, since opening the record may already have made saves
            // of its own.
            const int saves = server().callCount("/object/save");
            dialog->acceptButton()->click();
            QCOMPARE(toasts().messages(ToasterColor::orange), QStringList { refusal });
            QVERIFY(dialog->isVisible());
            QCOMPARE(server().callCount("/object/save"), saves);
            return;
        }
        confirm(dialog);
        const Json row = *m_fixture->storedRow("product.item_resource", 201);
        QCOMPARE(row.value("quantity", 0), savedQuantity);
        QCOMPARE(row.value("price", 0.0), savedPrice);
        // QCOMPARE compares doubles with a tolerance, so 3 × 19.99 need not be bit for bit 59.97.
        QCOMPARE(row.value("total", 0.0), savedTotal);
        QCOMPARE(row.value("tickler", -1), 1);
        // The seeded line had no resource_name, so this value can only come from the save.
        QCOMPARE(QString::fromStdString(row.value("resource_name", std::string())),
            QStringLiteral("Aimé, Delorme"));
        // The row shows the stored total with two decimals.
        QCOMPARE(tab().section(Section::products)->rows().first()->data().trailing,
            std::optional<QString>(QString::number(savedTotal, 'f', 2) + '$'));
    }

    void newLineWithProductSearchAndEntries()
    {
        server().store().insert("product.item",
            { { "id", 100 }, { "id_client", 7 }, { "is_deleted", 0 }, { "name", "Massage" },
                { "ref", "M-1" }, { "price_unit_sell", 12.5 } });
        open();
        tab().section(Section::products)->addButton()->click();
        ProductLineDialog* dialog = lineDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Ajouter Produit"));
        QCOMPARE(dialog->quantityField()->text(), QStringLiteral("1"));
        QCOMPARE(dialog->priceField()->text(), QStringLiteral("0.00"));
        // A new line starts as a favourite, with quantity 1 and price 0.00.
        QVERIFY(dialog->isFavourite());
        // Accepting before a product is picked must be refused.
        dialog->acceptButton()->click();
        QCOMPARE(toasts().messages(ToasterColor::orange),
            QStringList { "Veuillez sélectionner un produit" });

        QTest::keyClicks(dialog->searchField(), "Mas");
        QTRY_COMPARE(dialog->resultList()->count(), 1);
        QCOMPARE(dialog->resultList()->item(0)->text(), QStringLiteral("Massage\nM-1 - 12.50$"));
        // Emits the list's signal directly in place of a mouse click. Picking result 0 fills in
        // both the name and the unit price.
        emit dialog->resultList()->picked(0);
        QCOMPARE(dialog->searchField()->text(), QStringLiteral("Massage"));
        QCOMPARE(dialog->priceField()->text(), QStringLiteral("12.50"));
        QVERIFY(dialog->noEntryLabel()->isVisibleTo(dialog));

        // Two entries added; the second removed again before it was ever stored.
        for (const char* value : { "Dos", "Nuque" }) {
            // The handler is set before the click that opens the entry dialog, so that it is there
            // to fill in and accept it.
            m_fixture->env().dialogOpener().whenOpens<ExtraInfoDialog>(
                [value](ExtraInfoDialog* entry) {
                    QCOMPARE(entry->windowTitle(), QStringLiteral("Ajouter Info Produit"));
                    typeLine(entry->valueField(), value);
                    entry->dateField()->setDate(QDate(2025, 1, 2));
                    entry->acceptButton()->click();
                });
            dialog->addEntryButton()->click();
            QTRY_COMPARE(dialog->entryRemoveButtons().size(), QString(value) == "Dos" ? 1 : 2);
        }
        dialog->entryRemoveButtons().at(1)->click();
        // An entry that was never stored leaves the working list altogether, whereas a stored one
        // stays there marked as deleted.
        QCOMPARE(dialog->workingEntries().size(), 1);
        toasts().clear();
        confirm(dialog);

        // The table was empty before the save, so the last row is the new line.
        const Json stored = rows("product.item_resource").back();
        const int lineId = stored.value("id", 0);
        QVERIFY(lineId > 0);
        QCOMPARE(stored.value("id_item", 0), 100);
        QCOMPARE(QString::fromStdString(stored.value("item_name", std::string())),
            QStringLiteral("Massage"));
        QCOMPARE(QString::fromStdString(stored.value("resource", std::string())),
            QStringLiteral("person"));
        QCOMPARE(stored.value("id_resource", 0), 5);
        QCOMPARE(stored.value("tickler", 0), 1);
        // The quantity was left at 1, so the total is 1 × 12.5.
        QCOMPARE(stored.value("total", 0.0), 12.5);
        // The entry is a row of its own, linked to the new line's id.
        const std::vector<Json> entries = rows("public.extra_info");
        QCOMPARE(entries.size(), 1u);
        QCOMPARE(entries.front().value("id_resource", 0), lineId);
        QCOMPARE(QString::fromStdString(entries.front().value("resource", std::string())),
            QStringLiteral("product_person"));
        QCOMPARE(QString::fromStdString(entries.front().value("value", std::string())),
            QStringLiteral("Dos"));
        QCOMPARE(QString::fromStdString(entries.front().value("date", std::string())),
            QStringLiteral("2025-01-02"));
        // The reloaded line carries it.
        const QList<ItemResource> lines = *tab().contact()->lstItemResource;
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().lstExtraInfo->size(), 1);
    }

    void storedEntriesAreMarkedAndClearedDatesSent()
    {
        server().store().insert("product.item_resource", line(201, 1, 0, "Conseil"));
        for (int id : { 301, 302 })
            server().store().insert("public.extra_info",
                { { "id", id }, { "id_client", 7 }, { "is_deleted", 0 },
                    { "resource", "product_person" }, { "id_resource", 201 },
                    { "description", "note" }, { "value", id == 301 ? "Un" : "Deux" },
                    { "date", "2024-05-06" } });
        open();
        tab().section(Section::products)->rows().first()->editButton()->click();
        ProductLineDialog* dialog = lineDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->workingEntries().size(), 2);
        // The stored first entry is removed: marked deleted, no longer listed.
        dialog->entryRemoveButtons().first()->click();
        QCOMPARE(dialog->entryRemoveButtons().size(), 1);
        // Both entries stay in the working list, so the save can tell the server about the
        // removal.
        QCOMPARE(dialog->workingEntries().size(), 2);
        QCOMPARE(dialog->workingEntries().first().isDeleted, std::optional<int>(1));
        // The second loses its date.
        m_fixture->env().dialogOpener().whenOpens<ExtraInfoDialog>([](ExtraInfoDialog* entry) {
            QCOMPARE(entry->windowTitle(), QStringLiteral("Modifier Info Produit"));
            QCOMPARE(entry->acceptButton()->text(), QStringLiteral("Valider"));
            entry->dateField()->clearButton()->click();
            entry->acceptButton()->click();
        });
        // Buttons exist only for listed entries, so the first one now belongs to entry 302, which
        // is still at index 1 of the working list.
        dialog->entryEditButtons().first()->click();
        QTRY_VERIFY(!dialog->workingEntries().at(1).date);
        confirm(dialog);
        const Json first = *m_fixture->storedRow("public.extra_info", 301);
        const Json second = *m_fixture->storedRow("public.extra_info", 302);
        QCOMPARE(first.value("is_deleted", 0), 1);
        // The default of 1 makes a missing field fail the check instead of passing as not deleted.
        QCOMPARE(second.value("is_deleted", 1), 0);
        // The cleared date must be stored as an explicit null: a missing key would give "kept" and
        // fail.
        QVERIFY(second.value("date", Json("kept")).is_null());
        QCOMPARE(second.value("id_resource", 0), 201);
        // Still two rows: the removed entry is kept with its mark, and the edited one was updated
        // in place, not added again.
        QCOMPARE(rows("public.extra_info").size(), 2u);
    }

    // A line with a thousand entries opens its editor with a first batch of entry rows;
    // scrolling the editor builds the rest, and the line is saved with every entry.
    void longEntryListIsBuiltAsTheEditorIsScrolled()
    {
        constexpr int count = 1000;
        server().store().insert("product.item_resource", line(201, 1, 0, "Conseil"));
        server().store().atomically([&] {
            for (int id = 1; id <= count; ++id)
                server().store().insert("public.extra_info",
                    { { "id", 1000 + id }, { "id_client", 7 }, { "is_deleted", 0 },
                        { "resource", "product_person" }, { "id_resource", 201 },
                        { "description", "note" }, { "value", std::to_string(id) } });
        });
        open();
        tab().section(Section::products)->rows().first()->editButton()->click();
        ProductLineDialog* dialog = lineDialog();
        QVERIFY(dialog);
        // Lets the event loop run for a while, so that rows built without any scrolling would show
        // up in the count below.
        QTest::qWait(50);
        // The working list is complete from the start; only the widgets are built in batches.
        QCOMPARE(dialog->workingEntries().size(), count);
        const qsizetype first = dialog->entryEditButtons().size();
        QVERIFY2(first > 0 && first <= ProductLineDialog::entryBatchSize,
            qPrintable(QString::number(first)));

        // Looks for the scroll area by what it contains, an entry's edit button, since the dialog
        // may hold others.
        QScrollArea* scroll = nullptr;
        for (QScrollArea* area : dialog->findChildren<QScrollArea*>()) {
            if (area->widget() && area->widget()->isAncestorOf(dialog->entryEditButtons().first()))
                scroll = area;
        }
        QVERIFY(scroll);
        QScrollBar* bar = scroll->verticalScrollBar();
        // The limit of 20 × 1000 = 20000 turns makes a build that stalls end in a failed check,
        // not an endless loop.
        for (int turn = 0; turn < 20 * count && dialog->entryEditButtons().size() < count; ++turn) {
            // The maximum is read anew on each turn, because it grows as rows are added;
            // processing events then lets the next batch be built.
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
        }
        QCOMPARE(dialog->entryEditButtons().size(), count);

        confirm(dialog);
        const std::vector<Json> stored = rows("public.extra_info");
        // Exactly 1000 rows: the save neither lost the entries whose rows were built late nor
        // stored copies of them.
        QCOMPARE(stored.size(), std::size_t(count));
        QCOMPARE(stored.back().value("id_resource", 0), 201);
    }

    // Makes two kinds of change, a removed entry and a new quantity, and checks that cancelling
    // sends neither.
    void cancelLeavesTheLineAsItWas()
    {
        server().store().insert("product.item_resource", line(201, 1, 0, "Conseil"));
        server().store().insert("public.extra_info",
            { { "id", 301 }, { "id_client", 7 }, { "is_deleted", 0 },
                { "resource", "product_person" }, { "id_resource", 201 }, { "value", "Un" } });
        open();
        tab().section(Section::products)->rows().first()->editButton()->click();
        ProductLineDialog* dialog = lineDialog();
        QVERIFY(dialog);
        dialog->entryRemoveButtons().first()->click();
        typeLine(dialog->quantityField(), "9");
        const int saves = server().callCount("/object/save");
        // "Annuler" asks first: the user agrees to drop the changes.
        m_fixture->env().dialogs().queueConfirmation(true);
        dialog->cancelButton()->click();
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(server().callCount("/object/save"), saves);
        // The removal was marked on the dialog's own working entries, so the contact held by the
        // tab must still have the entry as not deleted.
        QCOMPARE(tab().contact()->lstItemResource->first().lstExtraInfo->first().isDeleted,
            std::optional<int>(0));
        // Dropped changes must not leave the tab flagged as having unsaved work.
        QVERIFY(!generalDirty());
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so its generated moc code has to be included
// below it.
AUMIRA_TEST(TestProductLines)
#include "tst_product_lines.moc"
