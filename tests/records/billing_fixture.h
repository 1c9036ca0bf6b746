#pragma once

#include "sub_record_fixture.h"

#include "data/models/bill.h"

#include <QList>

class BillEditDialog;
class BillLineDialog;

// The record views' world with the contact 5 and the steps of the billing cases: a bill row
// seeded on the server, the bills read back as the billing tab reads them, and the editor's
// "Ajouter un produit" answered as a user would.
class BillingFixture : public SubRecordFixture
{
public:
    static constexpr int contactId = 5;

    BillingFixture();

    std::shared_ptr<const Contact> contact() const { return m_contact; }
    // A bill row of the tenant dated today; `keys` over a plain sale of the contact.
    void seedBill(int id, Json keys = Json::object());
    // The contact's bills of this year as the server answers them, lines and documents inside.
    QList<Bill> readBills();
    // Adds a line through the editor's add button, typing `quantity`, `price` and `description`.
    void addLine(BillEditDialog* editor, const QString& name, const QString& quantity,
        const QString& price, bool taxable, const QString& description = {});
    // True when every stored bill of the tenant that is not deleted holds the totals of its
    // stored lines (to the cent); says which one does not.
    bool billTotalsMatchTheirLines();
    // The stored rows of `table` that are not deleted.
    std::vector<Json> activeRows(const std::string& table);

private:
    std::shared_ptr<const Contact> m_contact;
};
