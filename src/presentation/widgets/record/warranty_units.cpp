/*
 * Lists the warranty unit codes and maps any stored text onto one of them.
 */
#include "presentation/widgets/record/warranty_units.h"

const QStringList& WarrantyUnits::codes()
{
    static const QStringList all { QStringLiteral("s.o"), QStringLiteral("day"),
        QStringLiteral("week"), QStringLiteral("month"), QStringLiteral("years") };
    return all;
}

QString WarrantyUnits::normalize(const std::optional<QString>& unit)
{
    // The first code doubles as the fallback, so reordering the list would change it.
    const QString none = codes().first();
    if (!unit || unit->isEmpty())
        return none;
    const QString lower = unit->toLower();
    if (lower == QLatin1String("s/o"))
        return none;
    return codes().contains(lower) ? lower : none;
}
