#pragma once

#include <QString>

#include <optional>

class ItemResource;
class UnreadableBillLine;

// One line of the bill editor. A line read from a stored bill keeps the id of its stored row, so
// that saving the bill again updates that row instead of adding another.
class BillItem
{
public:
    // The stored row's id; none for a line added in the editor and not saved yet.
    std::optional<int> id;
    QString name;
    QString description;
    double quantity = 1;
    // Before taxes.
    double unitPrice = 0;
    // The line bears the two taxes.
    bool taxable = false;
    // A stored line that could not be read: shown, left out of the totals, never saved again
    // (it may only be removed).
    bool unreadable = false;

    // A stored line as the editor holds it: its id, its product name and description (else empty),
    // its quantity (else 1), its price (else 0), taxable exactly when its tax flag equals 1.
    static BillItem fromItemResource(const ItemResource& line);
    // The stand-in of a stored line that could not be read: its id and name, quantity 0.
    static BillItem fromUnreadable(const UnreadableBillLine& line);

    // quantity × unitPrice, rounded to the cent.
    double amount() const;
};
