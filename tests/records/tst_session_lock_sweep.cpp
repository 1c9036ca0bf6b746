#include "await_task.h"
#include "record_fixture.h"
#include "test_registry.h"

#include "data/models/item.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/session_lock.h"
#include "data/providers/unsaved_work.h"
#include "presentation/pages/record/record_detail_view.h"
#include "presentation/widgets/record/editable_section_card.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

using testserver::Json;

namespace {

// A record screen and the row it shows.
struct LockScreen
{
    TabType type;
    std::string table;
    std::string entityPath;
    std::function<std::shared_ptr<const Entity>(RecordFixture&)> seed;
};

LockScreen lockScreenOf(TabType type)
{
    switch (type) {
    case TabType::company:
        return { type, "person.company", "/entity/company/9",
            [](RecordFixture& fixture) { return fixture.seedCompany(9); } };
    case TabType::product:
        return { type, "product.item", "/entity/product/9", [](RecordFixture& fixture) {
                    const Json row { { "id", 9 }, { "id_client", RecordFixture::tenant },
                        { "is_deleted", 0 }, { "name", "Massage" }, { "ref", "M-1" },
                        { "price_unit_sell", 12.5 }, { "warranty", 2 },
                        { "warranty_unit", "Month" } };
                    fixture.server().store().insert("product.item", row);
                    return std::make_shared<const Item>(Item::fromJson(row));
                } };
    default:
        return { TabType::client, "person.contact", "/entity/person/9",
            [](RecordFixture& fixture) { return fixture.seedContact(9); } };
    }
}

// Where the refusal is first met: at the card's own save, or before it, on the agenda's load.
enum class FirstRefusal { atTheSave, atTheAgendaLoad };

// The first free text field of a card's form, or none (a card of choices only).
QLineEdit* freeTextField(QWidget* form)
{
    for (QLineEdit* edit : form->findChildren<QLineEdit*>()) {
        bool number = false;
        edit->text().toDouble(&number);
        if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly() && !number
            && !edit->parent()->inherits("QComboBox") && !edit->parent()->inherits("QDateEdit"))
            return edit;
    }
    return nullptr;
}

int activityRows(RecordFixture& fixture, const char* action)
{
    int rows = 0;
    for (const Json& row :
        fixture.server().store().list("public.log", std::nullopt, {}, std::nullopt))
        rows += row.value("action", std::string()) == action ? 1 : 0;
    return rows;
}

} // namespace

Q_DECLARE_METATYPE(FirstRefusal)

// Every editable card of every record screen, found in the views themselves: a value typed, the
// token refused (the server forgets the session) at the card's save or first on the agenda's
// load; the window locks, names the card's record as unsaved work, and the same user signing in
// again finds the card in edit with the value; one save then stores it, once.
class TestSessionLockSweep : public QObject
{
    Q_OBJECT

private slots:
    void typedWorkOutlivesTheRefusedToken_data()
    {
        QTest::addColumn<TabType>("type");
        QTest::addColumn<FirstRefusal>("first");
        const std::pair<const char*, TabType> screens[] = { { "contact", TabType::client },
            { "company", TabType::company }, { "product", TabType::product } };
        for (const auto& [screen, type] : screens) {
            QTest::addRow("%s, refused at the save", screen) << type << FirstRefusal::atTheSave;
            QTest::addRow("%s, refused on the agenda's load", screen)
                << type << FirstRefusal::atTheAgendaLoad;
        }
    }

    void typedWorkOutlivesTheRefusedToken()
    {
        QFETCH(TabType, type);
        QFETCH(FirstRefusal, first);
        RecordFixture fixture;
        const LockScreen screen = lockScreenOf(type);
        fixture.loadReferenceData();
        const AppTab tab = fixture.openTab(screen.seed(fixture), screen.type);
        const std::unique_ptr<RecordDetailView> view(
            RecordDetailView::create(&fixture.container(), tab));
        view->resize(1200, 900);
        view->show();
        QTRY_COMPARE(fixture.server().callCount(screen.entityPath), 1);
        QTRY_COMPARE(activityRows(fixture, "READ"), 1);
        const QList<EditableSectionCard*> cards = view->findChildren<EditableSectionCard*>();
        QVERIFY(!cards.isEmpty());
        AppContainer& app = fixture.container();
        SessionLock* lock = app.sessionLock();
        int typedCards = 0;
        for (EditableSectionCard* card : cards) {
            card->startEditing();
            QLineEdit* field = freeTextField(card);
            if (!field) {
                card->cancel();
                continue;
            }
            ++typedCards;
            const QString name = card->objectName();
            const QString typed = QStringLiteral("Salle de groupe %1").arg(typedCards);
            field->setFocus();
            field->selectAll();
            field->insert(typed);

            // The server restarted: it knows the session no more.
            fixture.server().sessions().endUser(RecordFixture::tenant, 4);
            if (first == FirstRefusal::atTheAgendaLoad) {
                app.agenda()->rdvNotifierProvider()->invalidate();
                QTRY_VERIFY(lock->isLocked());
            } else {
                awaitTask(card->save());
                QVERIFY2(lock->isLocked(), qPrintable(name));
            }
            QVERIFY(!app.authTokenProvider()->state());
            QVERIFY2(!UnsavedWork::ofSession(app).isEmpty(), qPrintable(name));
            QVERIFY(fixture.env().toasts().messages(ToasterColor::red).isEmpty());

            const int updates = activityRows(fixture, "UPDATE");
            fixture.signInAgain();
            QVERIFY(!lock->isLocked());
            QVERIFY2(card->isEditing(), qPrintable(name));
            QCOMPARE(field->text(), typed);

            awaitTask(card->save());
            QVERIFY2(!card->isEditing(), qPrintable(name));
            QTRY_COMPARE(activityRows(fixture, "UPDATE"), updates + 1);
            const Json stored = *fixture.storedRow(screen.table, 9);
            bool found = false;
            for (const auto& [key, value] : stored.items())
                found = found
                    || (value.is_string()
                        && QString::fromStdString(value.get<std::string>()) == typed);
            QVERIFY2(
                found, qPrintable(name + QLatin1Char(' ') + QString::fromStdString(stored.dump())));
            // Saved at last: nothing of it is listed any more.
            QTRY_VERIFY2(UnsavedWork::ofSession(app).isEmpty(),
                qPrintable(UnsavedWork::ofSession(app).join(QLatin1Char('|'))));
        }
        QVERIFY(typedCards > 0);
    }
};

AUMIRA_TEST(TestSessionLockSweep)

#include "tst_session_lock_sweep.moc"
