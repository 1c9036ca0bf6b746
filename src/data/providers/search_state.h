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
// the search (most recent first), and whether a search is under way.
class SearchState
{
public:
    QMap<SearchType, SearchRecords> results;
    QMap<SearchType, QString> queries;
    SearchRecords history;
    bool isLoading = false;

    SearchState copyWith(std::optional<SearchRecords> newHistory,
        std::optional<bool> newIsLoading = {},
        std::optional<QMap<SearchType, QString>> newQueries = {},
        std::optional<QMap<SearchType, SearchRecords>> newResults = {}) const
    {
        return SearchState { newResults.value_or(results), newQueries.value_or(queries),
            newHistory.value_or(history), newIsLoading.value_or(isLoading) };
    }
};
