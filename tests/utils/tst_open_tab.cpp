/*
 * Checks Helper::openTab through the state of the tab provider: each record gets a tab whose id
 * joins its type and number, such as Contact_12, and the newest tab becomes active. Opening a
 * record whose tab exists only moves the active index.
 */
#include "test_environment.h"
#include "test_registry.h"

#include "data/models/company.h"
#include "data/models/contact.h"
#include "data/models/item.h"
#include "data/providers/tab_notifier.h"
#include "utils/helper.h"

#include <QTest>

// Opening a record's tab from anywhere: one tab per record, activated when already open.
class TestOpenTab : public QObject
{
    Q_OBJECT

private slots:
    void opensOneTabPerRecord()
    {
        TestEnvironment environment;
        AppContainer& container = environment.container();
        auto contact = std::make_shared<Contact>();
        contact->id = 12;
        contact->firstname = QStringLiteral("Léa");
        contact->lastname = QStringLiteral("Martin");
        auto company = std::make_shared<Company>();
        company->id = 5;
        auto item = std::make_shared<Item>();
        item->id = 7;

        Helper::openTab(container, contact);
        Helper::openTab(container, company);
        Helper::openTab(container, item);
        const TabState opened = container.tabProvider()->state();
        // One tab is there from the start, at index 0, so three records make four tabs and the
        // contact sits at index 1.
        QCOMPARE(opened.openedTabs.size(), 4);
        QCOMPARE(opened.activeIndex, 3);
        const AppTab& contactTab = opened.openedTabs.at(1);
        QCOMPARE(contactTab.id, QStringLiteral("Contact_12"));
        QCOMPARE(contactTab.title, contact->getFullname());
        QCOMPARE(contactTab.type, TabType::client);
        QCOMPARE(contactTab.entity.get(), contact.get());
        QCOMPARE(contactTab.activeSubTabIndex, 0);
        QCOMPARE(opened.openedTabs.at(2).id, QStringLiteral("Company_5"));
        QCOMPARE(opened.openedTabs.at(2).type, TabType::company);
        QCOMPARE(opened.openedTabs.at(3).id, QStringLiteral("Item_7"));
        QCOMPARE(opened.openedTabs.at(3).type, TabType::product);

        // The same contact again, even as another copy: its tab becomes active, nothing is added.
        auto again = std::make_shared<Contact>(*contact);
        // A different name under the same id 12 shows that tabs are matched by record id, not by
        // content or pointer.
        again->lastname = QStringLiteral("Autre");
        Helper::openTab(container, again);
        const TabState reopened = container.tabProvider()->state();
        QCOMPARE(reopened.openedTabs.size(), 4);
        QCOMPARE(reopened.activeIndex, 1);
        // The tab keeps the first object; the copy, with its new name, is not put in its place.
        QCOMPARE(reopened.openedTabs.at(1).entity.get(), contact.get());
    }
};

AUMIRA_TEST(TestOpenTab)
#include "tst_open_tab.moc"
