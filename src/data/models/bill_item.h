#pragma once

#include <QString>

class ItemResource;

// One line of the bill editor, held only while the editor is open; never stored.
class BillItem
{
public:
    QString name;
    QString description;
    double quantity = 1;
    // Before taxes.
    double unitPrice = 0;
    // The line bears the two taxes.
    bool taxable = false;

    // A stored line as the editor holds it: its product name and description (else empty), its
    // quantity (else 1), its price (else 0), taxable exactly when its tax flag equals 1.
    static BillItem fromItemResource(const ItemResource& line);

    // quantity × unitPrice.
    double amount() const { return quantity * unitPrice; }
};
