#pragma once

#include "data/providers/search_type.h"

#include <QString>
#include <QStringList>

#include <optional>

class Entity;
class ReferenceDataNotifier;

// What the search tables show: the three headings of a kind, and the three cells of a record,
// which follow the record's own kind whatever the headings above them.
class SearchRowCells
{
public:
    SearchRowCells() = delete;

    static constexpr int columnCount = 3;

    // "Nom" then "Localité" and "Téléphone" (clients), "Email" and "Téléphone" (companies),
    // "Prix" and "Garantie" (products).
    static QStringList headings(SearchType type);
    // The cell of `column` (0 to 2). A contact: its display name, its room (the room's name
    // looked up by id when the row names none) and its phone. A company: its name ("S/O"
    // without one), e-mail and phone. A product: its name ("S/O"), its sale price ("0.00"
    // without one) and its warranty with its unit. Any other record: its display name, "S/O",
    // "S/O". `referenceData` may be null.
    static QString text(
        const Entity& record, int column, const ReferenceDataNotifier* referenceData);
    // A sale price as the table writes it: the shortest decimal form, "0.00" when absent.
    static QString priceText(const std::optional<double>& price);
};
