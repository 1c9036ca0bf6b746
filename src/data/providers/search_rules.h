#pragma once

#include "data/providers/search_state.h"

class RequestFailure;

// The rules of the sidebar search, each from the old state and its input to the new state.
namespace SearchRules {

constexpr qsizetype historyLimit = 10;
// Shorter queries find nothing and are never sent.
constexpr qsizetype minimumQueryLength = 3;

// Every kind with an empty query and no result, an empty history, not loading.
SearchState initial();
// The query of one kind replaced; the results untouched.
SearchState withQuery(const SearchState& state, SearchType type, const QString& query);
// A completed search: its kind's query and results replaced, its failure forgotten, loading
// ended.
SearchState withResults(
    const SearchState& state, SearchType type, const QString& query, const SearchRecords& found);
// What a place showing search results says instead of them when the search failed: "La
// recherche a échoué." followed by the failure's words for the user.
QString failureText(const RequestFailure& failure);
// A failed search: its kind's failure becomes `words`, loading ended; queries and results stay.
SearchState withFailure(const SearchState& state, SearchType type, const QString& words);
// The record first, without any earlier entry for the same record (same kind and same id), at
// most historyLimit entries.
SearchRecords addToHistory(const SearchRecords& history, std::shared_ptr<const Entity> record);

// Whether the results of any kind or the history hold the record of entity class `className`
// (Entity::className) and `id`.
bool holdsRecord(const SearchState& state, const QString& className, int id);
// Every entry of the results and of the history for the same record as `fresh` (same kind and
// same id) replaced by `fresh`; the rest untouched.
SearchState withRecordReplaced(const SearchState& state, std::shared_ptr<const Entity> fresh);

} // namespace SearchRules
