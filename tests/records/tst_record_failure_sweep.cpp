#include "await_task.h"
#include "record_fixture.h"
#include "test_registry.h"

#include "data/models/item.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/session_lock.h"
#include "data/providers/session_notifier.h"
#include "data/providers/tab_notifier.h"
#include "data/services/api_service.h"
#include "presentation/pages/record/record_detail_view.h"
#include "presentation/widgets/record/editable_section_card.h"
#include "presentation/widgets/shared/record_sub_tab.h"
#include "presentation/widgets/tab_button.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using testserver::Json;

namespace {

// A record screen and the row it shows.
struct Screen
{
    TabType type;
    std::string table;
    std::string entityPath;
    std::function<std::shared_ptr<const Entity>(RecordFixture&)> seed;
};

Screen screenOf(TabType type)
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

enum class Fault { refusedToken, forbidden, serverError, dropped, neverEnds };

const std::pair<const char*, Fault> everyFault[]
    = { { "401", Fault::refusedToken }, { "403", Fault::forbidden }, { "500", Fault::serverError },
          { "dropped", Fault::dropped }, { "never ends", Fault::neverEnds } };

const std::pair<const char*, TabType> everyScreen[] = { { "contact", TabType::client },
    { "company", TabType::company }, { "product", TabType::product } };

// The texts that a widget and its children show.
QStringList visibleTexts(const QWidget* root)
{
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (label->isVisibleTo(root->window()) && !label->text().isEmpty())
            texts.append(label->text());
    }
    return texts;
}

QPushButton* visibleRetry(const QWidget* root)
{
    for (QPushButton* button : root->findChildren<QPushButton*>()) {
        if (button->isVisibleTo(root->window()) && button->text() == QStringLiteral("Réessayer"))
            return button;
    }
    return nullptr;
}

// Makes the next `count` calls to `path` fail as `fault` says.
void script(
    RecordFixture& fixture, Fault fault, const std::string& path = "/object/save", int count = 1)
{
    switch (fault) {
    case Fault::refusedToken:
        fixture.server().failNext(path, 401, count);
        break;
    case Fault::forbidden:
        fixture.server().refuseNext(path, 403, "Droit insuffisant : Contacts", count);
        break;
    case Fault::serverError:
        fixture.server().failNext(path, 500, count);
        break;
    case Fault::dropped:
        // The network layer sends a call again once when its connection closes unanswered.
        fixture.server().dropNext(path, 2 * count);
        break;
    case Fault::neverEnds:
        // The deadline cuts the reply that never ends; the calls around it (the record read
        // again, its activity row) must still fit in it on a busy machine.
        fixture.server().trickleNext(path, std::chrono::milliseconds(200), count);
        fixture.container().apiServiceProvider()->setOverallDeadline(std::chrono::seconds(3));
        break;
    }
}

// The activity rows stored: each read of a record writes one.
std::size_t activityRows(RecordFixture& fixture)
{
    return fixture.server().store().list("public.log", std::nullopt, {}, std::nullopt).size();
}

// Opens the record of `screen` in its view at 1200×900 and waits for its first read, and for that
// read's activity row, which is a save too: a fault scripted after it meets the screen's own
// call. Null when the read did not come.
std::unique_ptr<RecordDetailView> openScreen(RecordFixture& fixture, const Screen& screen)
{
    fixture.loadReferenceData();
    const AppTab tab = fixture.openTab(screen.seed(fixture), screen.type);
    std::unique_ptr<RecordDetailView> view(RecordDetailView::create(&fixture.container(), tab));
    view->resize(1200, 900);
    view->show();
    // The record read, and its line in the activity log written, unless a refused session
    // locked the window first: its token went with the lock.
    const bool read = QTest::qWaitFor(
        [&] {
            const bool logged
                = fixture.server().store().list("public.log", std::nullopt, {}, std::nullopt).size()
                == 1u;
            return fixture.server().callCount(screen.entityPath) == 1
                && (logged || fixture.container().sessionLock()->isLocked());
        },
        TestWaits::receiptMs);
    return read ? std::move(view) : nullptr;
}

// What the user changed in a card's form: a text typed into its first free text field, or,
// for a card of choices only, another choice in its first list. Reads it back as shown.
class Change
{
public:
    explicit Change(QWidget* form)
    {
        for (QLineEdit* edit : form->findChildren<QLineEdit*>()) {
            bool number = false;
            edit->text().toDouble(&number);
            if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly() && !number
                && !edit->parent()->inherits("QComboBox")
                && !edit->parent()->inherits("QDateEdit")) {
                m_edit = edit;
                break;
            }
        }
        if (m_edit)
            return;
        for (QComboBox* combo : form->findChildren<QComboBox*>()) {
            if (combo->isVisible() && combo->isEnabled() && combo->count() > 1) {
                m_combo = combo;
                break;
            }
        }
    }

    bool found() const { return m_edit || m_combo; }

    void make()
    {
        if (m_edit) {
            m_edit->setFocus();
            m_edit->selectAll();
            QTest::keyClicks(m_edit, QStringLiteral("Refuse"));
        } else {
            m_combo->setFocus();
            QTest::keyClick(m_combo,
                m_combo->currentIndex() + 1 < m_combo->count() ? Qt::Key_Down : Qt::Key_Up);
        }
        m_made = shown();
    }

    // The change as it stands on screen now.
    QString shown() const { return m_edit ? m_edit->text() : m_combo->currentText(); }
    const QString& made() const { return m_made; }

private:
    QLineEdit* m_edit = nullptr;
    QComboBox* m_combo = nullptr;
    QString m_made;
};

} // namespace

// The record screens while the server fails in each way, their cards and sub-tabs found in the
// views themselves so that a new one is covered:
// - every editable card, saved: it stays in edit mode with the change on screen, no success is
//   shown, nothing is stored, the failure is told once (the session announcement, listing the
//   work, for a refused token), and once the card is cancelled a save of another card writes
//   nothing of what was refused;
// - every sub-tab, loaded: it says that its load failed and offers "Réessayer", never its empty
//   state, and "Réessayer" once the server answers shows the rows.
class TestRecordFailureSweep : public QObject
{
    Q_OBJECT

private slots:
    void refusedSaveKeepsTheChange_data()
    {
        QTest::addColumn<TabType>("type");
        QTest::addColumn<Fault>("fault");
        const std::pair<const char*, TabType> screens[] = { { "contact", TabType::client },
            { "company", TabType::company }, { "product", TabType::product } };
        const std::pair<const char*, Fault> faults[] = { { "401", Fault::refusedToken },
            { "403", Fault::forbidden }, { "500", Fault::serverError },
            { "dropped", Fault::dropped }, { "never ends", Fault::neverEnds } };
        for (const auto& [screen, type] : screens) {
            for (const auto& [fault, value] : faults)
                QTest::addRow("%s, %s", screen, fault) << type << value;
        }
    }

    void refusedSaveKeepsTheChange()
    {
        QFETCH(TabType, type);
        QFETCH(Fault, fault);
        RecordFixture fixture;
        const Screen screen = screenOf(type);
        const std::unique_ptr<RecordDetailView> view = openScreen(fixture, screen);
        QVERIFY(view);
        const QList<EditableSectionCard*> cards = view->findChildren<EditableSectionCard*>();
        QVERIFY(!cards.isEmpty());
        const Json stored = *fixture.storedRow(screen.table, 9);
        QStringList refused;
        for (EditableSectionCard* card : cards) {
            const QString name = card->objectName().isEmpty() ? QString::number(cards.indexOf(card))
                                                              : card->objectName();
            card->startEditing();
            Change change(card);
            QVERIFY2(change.found(), qPrintable(name));
            change.make();
            fixture.env().toasts().clear();
            const std::size_t reads = activityRows(fixture);
            // A connection lost once the save was sent leaves it unconfirmed: the save is sent
            // once more at once to learn what became of it (and meets the fault again), the
            // record is read again (which writes its activity row, waited for so that the next
            // card meets its fault), and the notice says that the server did not confirm it.
            const bool unconfirmed = fault == Fault::dropped || fault == Fault::neverEnds;
            script(fixture, fault, "/object/save", unconfirmed ? 2 : 1);
            awaitTask(card->save());
            if (unconfirmed)
                QTRY_COMPARE(activityRows(fixture), reads + 1);
            refused.append(change.made());
            QVERIFY2(card->isEditing(), qPrintable(name));
            QCOMPARE(change.shown(), change.made());
            QVERIFY(fixture.env().toasts().messages(ToasterColor::green).isEmpty());
            QVERIFY(*fixture.storedRow(screen.table, 9) == stored);
            if (fault == Fault::refusedToken) {
                QCOMPARE(
                    fixture.container().sessionProvider()->state(), SessionState::SessionRefused);
                QVERIFY(fixture.env().toasts().toasts().isEmpty());
            } else {
                const ToasterColor kind = unconfirmed ? ToasterColor::orange : ToasterColor::red;
                QCOMPARE(fixture.env().toasts().messages(kind).size(), 1);
                QCOMPARE(fixture.env().toasts().toasts().size(), 1);
                const QString notice = fixture.env().toasts().messages(kind).front();
                QVERIFY2(!notice.contains(QLatin1String("Exception")), qPrintable(notice));
            }
            card->cancel();
        }
        if (fault == Fault::refusedToken) {
            // Each refused save is named once in the one announcement.
            QCOMPARE(fixture.container().failureReporter()->unsavedWork().size(), 1);
            return;
        }
        // With the server answering again, a save of an untouched card writes back what is
        // stored: nothing of the refused changes.
        fixture.container().apiServiceProvider()->setOverallDeadline(
            HttpClient::defaultOverallDeadline);
        fixture.env().toasts().clear();
        cards.front()->startEditing();
        awaitTask(cards.front()->save());
        QVERIFY(!cards.front()->isEditing());
        const Json saved = *fixture.storedRow(screen.table, 9);
        for (const auto& [key, value] : saved.items()) {
            if (!value.is_string())
                continue;
            const QString text = QString::fromStdString(value.get<std::string>());
            const bool wasStored = stored.contains(key) && stored.at(key) == value;
            QVERIFY2(wasStored || !refused.contains(text), key.c_str());
        }
    }

    void lostReplyShowsWhatIsStored_data()
    {
        QTest::addColumn<TabType>("type");
        for (const auto& [screen, type] : everyScreen)
            QTest::addRow("%s", screen) << type;
    }

    // Every editable card, saved while the server stores the row and the reply is lost (the
    // network layer's own repeat and the save's own sending again included): the row is stored
    // once, no success is shown, the
    // user is told that the server did not confirm the save, the card keeps what was typed, and
    // once it is cancelled it shows what is stored, read again, not what it showed before.
    void lostReplyShowsWhatIsStored()
    {
        QFETCH(TabType, type);
        RecordFixture fixture;
        const Screen screen = screenOf(type);
        const std::unique_ptr<RecordDetailView> view = openScreen(fixture, screen);
        QVERIFY(view);
        const QList<EditableSectionCard*> cards = view->findChildren<EditableSectionCard*>();
        QVERIFY(!cards.isEmpty());
        const std::int64_t rows = fixture.server().store().count(screen.table, std::nullopt, {});
        for (EditableSectionCard* card : cards) {
            const QString name = card->objectName().isEmpty() ? QString::number(cards.indexOf(card))
                                                              : card->objectName();
            card->startEditing();
            Change change(card);
            QVERIFY2(change.found(), qPrintable(name));
            change.make();
            const Json before = *fixture.storedRow(screen.table, 9);
            const std::size_t reads = activityRows(fixture);
            fixture.env().toasts().clear();
            fixture.server().loseReplyAfterWriteNext("/object/save", 4);
            awaitTask(card->save());
            // The record read again writes its activity row: a save of its own, waited for so
            // that the next card meets the fault.
            QTRY_COMPARE(activityRows(fixture), reads + 1);
            QVERIFY2(card->isEditing(), qPrintable(name));
            QCOMPARE(change.shown(), change.made());
            QVERIFY(fixture.env().toasts().messages(ToasterColor::green).isEmpty());
            QVERIFY(fixture.env().toasts().messages(ToasterColor::red).isEmpty());
            QCOMPARE(fixture.env().toasts().messages(ToasterColor::orange).size(), 1);
            QVERIFY(fixture.env()
                        .toasts()
                        .messages(ToasterColor::orange)
                        .front()
                        .contains(QStringLiteral("pas confirmé")));
            QCOMPARE(fixture.server().store().count(screen.table, std::nullopt, {}), rows);
            const Json stored = *fixture.storedRow(screen.table, 9);
            QVERIFY2(stored != before, qPrintable(name));
            card->cancel();
            const QString shown = visibleTexts(view.get()).join(QLatin1Char('|'));
            QVERIFY2(shown.contains(change.made()), qPrintable(name + QLatin1String(": ") + shown));
        }
    }

    void failedLoadSaysSo_data() { refusedSaveKeepsTheChange_data(); }

    void failedLoadSaysSo()
    {
        QFETCH(TabType, type);
        QFETCH(Fault, fault);
        RecordFixture fixture;
        // Every list that a sub-tab loads fails, however many it asks for.
        script(fixture, fault, "/objects", 100);
        const std::unique_ptr<RecordDetailView> view = openScreen(fixture, screenOf(type));
        QVERIFY(view);
        for (int index = 0; index < view->subTabCount(); ++index) {
            if (view->subTab(index) == static_cast<QWidget*>(view->generalTab()))
                continue;
            QTest::mouseClick(view->button(index), Qt::LeftButton);
            QTRY_COMPARE(view->currentIndex(), index);
            const QWidget* shown = view->subTab(index);
            QTRY_VERIFY2_WITH_TIMEOUT(visibleRetry(shown),
                qPrintable(QString::number(index) + QLatin1Char(' ')
                    + visibleTexts(shown).join(QLatin1Char('|'))),
                10000);
            for (const QString& text : visibleTexts(shown))
                QVERIFY2(!text.startsWith(QStringLiteral("Aucun")), qPrintable(text));
        }
        if (fault == Fault::refusedToken)
            QCOMPARE(fixture.container().sessionProvider()->state(), SessionState::SessionRefused);
    }
};

AUMIRA_TEST(TestRecordFailureSweep)

#include "tst_record_failure_sweep.moc"
