/*
 * Runs searches and keeps their results, failures and history in one state, with SearchRules
 * working out most of the next states. performSearch() publishes an interim state, awaits the
 * search function it was given, then publishes the results or the failure. followChanges() ties
 * saved records to _refresh(), which reads a held record again and swaps in the fresh copy.
 */
#include "data/providers/search_notifier.h"

#include "data/providers/failure_reporter.h"
#include "data/providers/record_changes.h"
#include "data/providers/search_rules.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/request_failure.h"
#include "data/services/run_for.h"

SearchNotifier::SearchNotifier(Search search, FailureReporter* reporter, QObject* parent)
    : StateNotifier(SearchRules::initial(), parent)
    , m_search(std::move(search))
    , m_reporter(reporter)
{ }

QCoro::Task<> SearchNotifier::performSearch(QString query, SearchType type)
{
    if (query.isEmpty())
        co_return;
    setState(state().copyWith({}, true));

    SearchRecords found;
    // A shorter query sends no request and goes on with no records, so it is published as an empty
    // result.
    if (query.size() >= SearchRules::minimumQueryLength) {
        // Guards against the notifier being destroyed during the await; the failure waits in a
        // local until that is checked.
        QPointer<SearchNotifier> self(this);
        QList<std::shared_ptr<Entity>> records;
        std::optional<RequestFailure> failure;
        try {
            records = co_await m_search(query, searchTypeEntityKind(type));
        } catch (const std::exception& error) {
            AppLogger::error(exceptionText(error));
            failure = RequestFailure::fromException(error);
        }
        if (!self)
            co_return;
        if (failure) {
            setState(SearchRules::withFailure(state(), type, SearchRules::failureText(*failure)));
            // Other failures are shown through the state alone; one that ends the session also
            // goes to the reporter.
            if (failure->endsSession() && m_reporter)
                m_reporter->report(*failure, QStringLiteral("La recherche a échoué."));
            co_return;
        }
        found = SearchRecords(records.cbegin(), records.cend());
    }
    // Reads the state again after the await, so a record added to the history meanwhile is not
    // lost.
    setState(SearchRules::withResults(state(), type, query, found));
}

void SearchNotifier::updateQuery(const QString& query, SearchType type)
{
    setState(SearchRules::withQuery(state(), type, query));
}

void SearchNotifier::addToHistory(std::shared_ptr<const Entity> record)
{
    setState(state().copyWith(SearchRules::addToHistory(state().history, std::move(record))));
}

void SearchNotifier::followChanges(RecordChanges* changes, ReadRecord read)
{
    m_readRecord = std::move(read);
    connect(changes, &RecordChanges::recordChanged, this, &SearchNotifier::_refresh);
}

void SearchNotifier::_refresh(const RecordRef& record)
{
    // A change to a record that the state does not hold costs no request.
    if (!m_readRecord
        || !SearchRules::holdsRecord(state(), RecordChanges::classNameOf(record.kind), record.id))
        return;
    runFor(
        this, m_readRecord(record.kind, record.id),
        [this](std::shared_ptr<Entity> fresh) {
            // An empty answer leaves the held record as it was.
            if (fresh)
                setState(SearchRules::withRecordReplaced(state(), std::move(fresh)));
        },
        QStringLiteral("Recherche : relecture après sauvegarde"));
}
