/*
 * Gives each search kind its texts, built from one switch, except that a client is searched for as
 * "person".
 */
#include "data/providers/search_type.h"

namespace {
QString name(SearchType type)
{
    switch (type) {
    case SearchType::client:
        return QStringLiteral("client");
    case SearchType::company:
        return QStringLiteral("company");
    case SearchType::product:
        return QStringLiteral("product");
    }
    // Reached only by a value outside the enumerators.
    return QString();
}
} // namespace

const QList<SearchType>& allSearchTypes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<SearchType> types { SearchType::client, SearchType::company,
        SearchType::product };
    return types;
}

QString searchTypeText(SearchType type)
{
    return QStringLiteral("SearchType.") + name(type);
}

QString searchTypeLabel(SearchType type)
{
    return name(type).toUpper();
}

QString searchTypeEntityKind(SearchType type)
{
    return type == SearchType::client ? QStringLiteral("person") : name(type);
}
