#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The units a product's warranty is counted in, as their codes.
class WarrantyUnits
{
public:
    WarrantyUnits() = delete;

    // "s.o", "day", "week", "month", "years", in the order the dropdown offers them.
    static const QStringList& codes();
    // The code of a stored unit: its lower-case form when that is a code, "s.o" for "s/o" in
    // any case, for an empty or absent unit and for any other text.
    static QString normalize(const std::optional<QString>& unit);
};
