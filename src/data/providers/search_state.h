#pragma once

#include "data/models/entity.h"
#include "data/providers/search_type.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

using SearchRecords = QList<std::shared_ptr<const Entity>>;

// The sidebar search: per kind the last query and the records it found, the records opened from
// the search (most recent first), whether a search is under way, and per kind the user's words
// for its last search when that search failed.
class SearchState
{
public:
    QMap<SearchType, SearchRecords> results;
    QMap<SearchType, QString> queries;
    SearchRecords history;
    bool isLoading = false;
    // A kind is here only while its last search failed: the results of that kind then answer
    // an earlier query.
    QMap<SearchType, QString> failures;

    SearchState copyWith(std::optional<SearchRecords> newHistory,
        std::optional<bool> newIsLoading = {},
        std::optional<QMap<SearchType, QString>> newQueries = {},
        std::optional<QMap<SearchType, SearchRecords>> newResults = {},
        std::optional<QMap<SearchType, QString>> newFailures = {}) const
    {
        return SearchState { newResults.value_or(results), newQueries.value_or(queries),
            newHistory.value_or(history), newIsLoading.value_or(isLoading),
            newFailures.value_or(failures) };
    }
};
