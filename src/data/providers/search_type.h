#pragma once

#include <QList>
#include <QString>

// The kinds of the sidebar search, in the order of its tabs.
enum class SearchType { client, company, product };

// Every kind, in tab order.
const QList<SearchType>& allSearchTypes();
// "SearchType." followed by the value's name.
QString searchTypeText(SearchType type);
// The value's name in capitals: the label of its tab.
QString searchTypeLabel(SearchType type);
// The word of the entity search: "person", "company" or "product".
QString searchTypeEntityKind(SearchType type);
