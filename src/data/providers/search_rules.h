#pragma once

#include "data/providers/search_state.h"

// The rules of the sidebar search, each from the old state and its input to the new state.
namespace SearchRules {

constexpr qsizetype historyLimit = 10;
// Shorter queries find nothing and are never sent.
constexpr qsizetype minimumQueryLength = 3;

// Every kind with an empty query and no result, an empty history, not loading.
SearchState initial();
// The query of one kind replaced; the results untouched.
SearchState withQuery(const SearchState& state, SearchType type, const QString& query);
// A completed search: its kind's query and results replaced, loading ended.
SearchState withResults(
    const SearchState& state, SearchType type, const QString& query, const SearchRecords& found);
// The record first, without any earlier entry for the same record (same kind and same id), at
// most historyLimit entries.
SearchRecords addToHistory(const SearchRecords& history, std::shared_ptr<const Entity> record);

} // namespace SearchRules
