/*
 * Pure functions that turn one search state into the next. They take the old state by const
 * reference, change copies of its containers and return a new value, so nothing shows until the
 * caller publishes the result. Changes to queries, results and failures go through copyWith, which
 * keeps a field whose argument is an empty optional. Two entries are one record when class name
 * and id both match, and null entries are passed over before that comparison.
 */
#include "data/providers/search_rules.h"

#include <algorithm>

#include "data/services/request_failure.h"

namespace {
// The id alone does not decide: entities of two classes that both have id 5 stay two records.
bool sameRecord(const Entity& a, const Entity& b)
{
    return a.className() == b.className() && a.id == b.id;
}
} // namespace

SearchState SearchRules::initial()
{
    SearchState state;
    for (SearchType type : allSearchTypes()) {
        state.results.insert(type, {});
        state.queries.insert(type, QString());
    }
    return state;
}

SearchState SearchRules::withQuery(const SearchState& state, SearchType type, const QString& query)
{
    QMap<SearchType, QString> queries = state.queries;
    queries.insert(type, query);
    return state.copyWith({}, {}, queries);
}

SearchState SearchRules::withResults(
    const SearchState& state, SearchType type, const QString& query, const SearchRecords& found)
{
    QMap<SearchType, QString> queries = state.queries;
    queries.insert(type, query);
    QMap<SearchType, SearchRecords> results = state.results;
    results.insert(type, found);
    QMap<SearchType, QString> failures = state.failures;
    failures.remove(type);
    return state.copyWith({}, false, queries, results, failures);
}

QString SearchRules::failureText(const RequestFailure& failure)
{
    return failure.notice(QStringLiteral("La recherche a échoué."));
}

SearchState SearchRules::withFailure(
    const SearchState& state, SearchType type, const QString& words)
{
    QMap<SearchType, QString> failures = state.failures;
    failures.insert(type, words);
    // The {} arguments are empty optionals, not empty containers, so history, queries and results
    // are carried over instead of cleared.
    return state.copyWith({}, false, {}, {}, failures);
}

SearchRecords SearchRules::addToHistory(
    const SearchRecords& history, std::shared_ptr<const Entity> record)
{
    if (!record)
        return history;
    SearchRecords updated { record };
    for (const auto& entry : history) {
        // The new record already counts towards the limit. With ten other records in the history,
        // the first nine follow it and the tenth is dropped; if the record was itself one of the
        // ten, the nine others stay.
        if (updated.size() >= historyLimit)
            break;
        if (entry && !sameRecord(*entry, *record))
            updated.append(entry);
    }
    return updated;
}

bool SearchRules::holdsRecord(const SearchState& state, const QString& className, int id)
{
    const auto matches = [&](const std::shared_ptr<const Entity>& entry) {
        return entry && entry->className() == className && entry->id == id;
    };
    if (std::any_of(state.history.cbegin(), state.history.cend(), matches))
        return true;
    for (const SearchRecords& found : state.results) {
        if (std::any_of(found.cbegin(), found.cend(), matches))
            return true;
    }
    return false;
}

SearchState SearchRules::withRecordReplaced(
    const SearchState& state, std::shared_ptr<const Entity> fresh)
{
    if (!fresh)
        return state;
    const auto replaced = [&](const SearchRecords& records) {
        SearchRecords updated = records;
        // Looping by non-const reference detaches the implicitly shared copy, so the list in the
        // old state keeps its entries.
        for (std::shared_ptr<const Entity>& entry : updated) {
            if (entry && sameRecord(*entry, *fresh))
                entry = fresh;
        }
        return updated;
    };
    SearchState next = state;
    next.history = replaced(state.history);
    for (auto found = next.results.begin(); found != next.results.end(); ++found)
        found.value() = replaced(found.value());
    return next;
}
