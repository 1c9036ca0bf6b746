/*
 * Checks the state kept by the entity search: the words of each kind, the history of opened
 * records, and what a search stores when it is skipped, answers or fails. A recording fake stands
 * in for the real search, so no server is needed. Histories are written as short text, turned into
 * records for the notifier and back into text for comparison. Each test builds its own notifier
 * and shares nothing with the others.
 */
#include "await_task.h"
#include "data/models/company.h"
#include "data/models/contact.h"
#include "data/models/item.h"
#include "data/providers/search_notifier.h"
#include "data/providers/search_rules.h"
#include "data/services/app_exception.h"
#include "log_capture.h"
#include "temp_folders.h"
#include "test_registry.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Any word other than "contact" or "company" yields an Item, so a misspelt kind in a table row
// shows up as "item" in the comparison and not as an error here.
std::shared_ptr<const Entity> record(const QString& kind, int id)
{
    std::shared_ptr<Entity> made;
    if (kind == QLatin1String("contact"))
        made = std::make_shared<Contact>();
    else if (kind == QLatin1String("company"))
        made = std::make_shared<Company>();
    else
        made = std::make_shared<Item>();
    made->id = id;
    return made;
}

// A history written as "contact 7,company 7": kind and id of each entry, in order.
SearchRecords history(const QString& recordsText)
{
    SearchRecords records;
    // Skipping empty parts makes an empty text an empty history. Each entry must have a kind, one
    // space and a number, as both parts are read without a check.
    for (const QString& entry : recordsText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char(' '));
        records.append(record(parts[0], parts[1].toInt()));
    }
    return records;
}

// The reverse of history(), so a failed comparison prints readable entries. A record without an id
// is written with -1.
QString recordsText(const SearchRecords& records)
{
    QStringList entries;
    for (const auto& entry : records)
        entries << entry->className().toLower() + " " + QString::number(entry->id.value_or(-1));
    return entries.join(QLatin1Char(','));
}

// The entity search as a recorder: it answers `answer`, or throws when `failure` is set.
struct FakeSearch
{
    QStringList calls;
    QList<std::shared_ptr<Entity>> answer;
    std::optional<QString> failure;

    // The returned function points back at this object, so the fake must outlive the notifier and
    // stay in place; tests declare it first for that reason. Since answer and failure are read at
    // call time, a test can change them between searches.
    SearchNotifier::Search function()
    {
        // Arguments are taken by value because a coroutine's reference parameters can dangle once
        // it is suspended.
        return [this](QString query, QString kind) -> QCoro::Task<QList<std::shared_ptr<Entity>>> {
            // Recorded ahead of the failure check, so a search that throws is counted as well.
            calls << kind + ":" + query;
            if (failure)
                throw AppException(*failure);
            co_return answer;
        };
    }
};
} // namespace

class TestSearchState : public QObject
{
    Q_OBJECT

private slots:
    void kindsAndTheirWords();
    // Qt Test pairs a slot with the one of the same name ending in _data, and runs it once per
    // row.
    void history_data();
    void history();
    void shortQueries_data();
    void shortQueries();
    void searchStoresItsKindOnly();
    void failedSearchKeepsTheResults();
};

void TestSearchState::kindsAndTheirWords()
{
    QStringList seen;
    for (SearchType type : allSearchTypes())
        seen << searchTypeText(type) + "/" + searchTypeLabel(type) + "/"
                + searchTypeEntityKind(type);
    // Fixes the order of the kinds as well as their words. The third word is the one sent to the
    // search: the client kind is sent as "person".
    QCOMPARE(seen,
        QStringList({ "SearchType.client/CLIENT/person", "SearchType.company/COMPANY/company",
            "SearchType.product/PRODUCT/product" }));
    const SearchState start = SearchRules::initial();
    // All three kinds have an entry from the start, even before anything is typed.
    QCOMPARE(start.queries.size(), 3);
    QCOMPARE(start.results.size(), 3);
    QVERIFY(start.history.isEmpty() && !start.isLoading);
}

void TestSearchState::history_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("after");
    QTest::newRow("first entry") << ""
                                 << "contact 1"
                                 << "contact 1";
    QTest::newRow("most recent first") << "contact 1"
                                       << "item 2"
                                       << "item 2,contact 1";
    // An entry opened again moves and is not repeated; the others keep their order.
    QTest::newRow("again: moved to the front") << "item 2,contact 1,company 3"
                                               << "contact 1"
                                               << "contact 1,item 2,company 3";
    // Records of different kinds with the same id are different records.
    QTest::newRow("same id, other kind") << "contact 7"
                                         << "company 7"
                                         << "company 7,contact 7";
    // The history holds ten. Adding contact 11 in front pushes out contact 1, the oldest.
    QTest::newRow("eleventh drops the oldest")
        << "contact 10,contact 9,contact 8,contact 7,contact 6,contact 5,contact 4,contact "
           "3,contact 2,contact 1"
        << "contact 11"
        << "contact 11,contact 10,contact 9,contact 8,contact 7,contact 6,contact 5,contact "
           "4,contact 3,contact 2";
    // Reopening contact 1 in a full history must lose nothing: its old place is freed, so ten
    // entries remain and contact 2 becomes the last.
    QTest::newRow("full, reopening keeps ten")
        << "contact 10,contact 9,contact 8,contact 7,contact 6,contact 5,contact 4,contact "
           "3,contact 2,contact 1"
        << "contact 1"
        << "contact 1,contact 10,contact 9,contact 8,contact 7,contact 6,contact 5,contact "
           "4,contact 3,contact 2";
}

void TestSearchState::history()
{
    QFETCH(QString, before);
    QFETCH(QString, opened);
    QFETCH(QString, after);
    const QStringList parts = opened.split(QLatin1Char(' '));
    // An empty search function is enough, as this test never searches.
    SearchNotifier holder({});
    // The leading :: is needed because inside the class the name history means the test slot,
    // which hides the helper.
    holder.setState(holder.state().copyWith(::history(before)));
    holder.addToHistory(record(parts[0], parts[1].toInt()));
    QCOMPARE(recordsText(holder.state().history), after);
}

void TestSearchState::shortQueries_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("changes");
    QTest::newRow("empty: nothing at all") << "" << QStringList() << 0;
    // Short queries still change the state twice, like a sent one, but never reach the search; the
    // limit lies between two and three characters.
    QTest::newRow("one character") << "d" << QStringList() << 2;
    QTest::newRow("two characters") << "du" << QStringList() << 2;
    QTest::newRow("three characters are sent") << "dup" << QStringList { "company:dup" } << 2;
}

void TestSearchState::shortQueries()
{
    QFETCH(QString, query);
    QFETCH(QStringList, calls);
    QFETCH(int, changes);
    FakeSearch search;
    // One record per answer, so the number of results equals the number of calls: none for "du",
    // one for "dup".
    search.answer = { std::make_shared<Company>() };
    SearchNotifier holder(search.function());
    QSignalSpy spy(&holder, &NotifierBase::changed);
    awaitTask(holder.performSearch(query, SearchType::company));
    QCOMPARE(search.calls, calls);
    QCOMPARE(spy.count(), changes);
    QVERIFY(!holder.state().isLoading);
    // An empty query leaves the state untouched, so there is nothing stored to compare.
    if (!query.isEmpty()) {
        QCOMPARE(holder.state().queries.value(SearchType::company), query);
        QCOMPARE(holder.state().results.value(SearchType::company).size(), calls.size());
    }
}

void TestSearchState::searchStoresItsKindOnly()
{
    FakeSearch search;
    search.answer = { std::make_shared<Contact>(), std::make_shared<Contact>() };
    SearchNotifier holder(search.function());
    // Text typed for another kind must survive the client search. It is stored without being sent,
    // as the single recorded call shows.
    holder.updateQuery(QStringLiteral("ma"), SearchType::product);
    holder.updateQuery(QStringLiteral("mart"), SearchType::client);
    awaitTask(holder.performSearch(QStringLiteral("martin"), SearchType::client));
    QCOMPARE(search.calls, QStringList { "person:martin" });
    const SearchState& state = holder.state();
    QCOMPARE(state.queries.value(SearchType::client), QStringLiteral("martin"));
    QCOMPARE(state.queries.value(SearchType::product), QStringLiteral("ma"));
    QCOMPARE(state.results.value(SearchType::client).size(), 2);
    QVERIFY(state.results.value(SearchType::product).isEmpty());
}

void TestSearchState::failedSearchKeepsTheResults()
{
    TempUserFolders folders;
    LogCapture log;
    FakeSearch search;
    search.answer = { std::make_shared<Item>() };
    SearchNotifier holder(search.function());
    awaitTask(holder.performSearch(QStringLiteral("vis"), SearchType::product));
    // The exception carries only text. The log must keep that text, while the state gets a
    // sentence for the user about the expired session.
    search.failure = QStringLiteral("Erreur d'authentification (401)");
    awaitTask(holder.performSearch(QStringLiteral("visse"), SearchType::product));
    QVERIFY(!holder.state().isLoading);
    // The query goes back to "vis", the last one answered, so that it still matches the result
    // kept beside it.
    QCOMPARE(holder.state().queries.value(SearchType::product), QStringLiteral("vis"));
    QCOMPARE(holder.state().results.value(SearchType::product).size(), 1);
    QCOMPARE(log.count(QStringLiteral("Exception: Erreur d'authentification (401)")), 1);
    // The failure is its kind's only: the next search of that kind that answers forgets it.
    QCOMPARE(holder.state().failures,
        (QMap<SearchType, QString> { { SearchType::product,
            QStringLiteral("La recherche a échoué. Votre session a expiré.") } }));
    // The fake answers again from here on, and a search that succeeds must clear the stored
    // failure.
    search.failure.reset();
    awaitTask(holder.performSearch(QStringLiteral("vis"), SearchType::product));
    QVERIFY(holder.state().failures.isEmpty());
}

AUMIRA_TEST(TestSearchState)
#include "tst_search_state.moc"
