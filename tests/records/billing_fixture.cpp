/*
 * Prepares and checks billing data for the tests. Bills are seeded straight into the test server's
 * store, read back through the client's loading code, or given lines by driving the editor and its
 * dialog. The totals check goes back to the store and recomputes each active bill from its active
 * lines, so it judges what was saved and not what the editor shows.
 */
#include "billing_fixture.h"

#include "await_task.h"

#include "data/models/bill_owner.h"
#include "data/providers/app_container.h"
#include "presentation/kit/edit_field.h"
#include "presentation/widgets/record_tabs/billing/bill_edit_dialog.h"
#include "presentation/widgets/record_tabs/billing/bill_line_dialog.h"
#include "presentation/widgets/record_tabs/billing/billing_tab.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>

#include <nlohmann/json.hpp>

// The base class is built first, so the server and its store exist when the contact is seeded
// here.
BillingFixture::BillingFixture()
    : m_contact(seedContact(contactId))
{ }

void BillingFixture::seedBill(int id, Json keys)
{
    Json row { { "id", id }, { "id_client", tenant }, { "is_deleted", 0 },
        { "billno", std::to_string(id) }, { "name", "Facture " + std::to_string(id) },
        { "date_billed", QDate::currentDate().toString(Qt::ISODate).toStdString() },
        { "id_company", contactId }, { "resource_company", "person" }, { "id_customer", 0 },
        { "resource", "company" }, { "total", "1.0" }, { "paid", 0 }, { "is_quote", 0 } };
    // Given keys win over the defaults and may add new ones: { "paid": 1 } replaces the 0 above
    // and leaves the rest.
    for (auto& [key, value] : keys.items())
        row[key] = value;
    server().store().insert("account.bill", row);
}

QList<Bill> BillingFixture::readBills()
{
    const QDateTime now = QDateTime::currentDateTime();
    const BillingPeriod year = BillingPeriod::of(BillingDateFilter::yearToDate, now);
    return awaitTask(BillingHolder::loadAllBills(
                         container().apiServiceProvider(), BillOwner::of(*m_contact), year))
        .bills;
}

void BillingFixture::addLine(BillEditDialog* editor, const QString& name, const QString& quantity,
    const QString& price, bool taxable, const QString& description)
{
    const int before = editor->lineTable()->rowCount();
    // The answer is registered before the click that opens the dialog. It captures by value, so it
    // holds its own copies of the texts whenever it runs.
    env().dialogOpener().whenOpens<BillLineDialog>([=](BillLineDialog* dialog) {
        dialog->searchField()->setText(name);
        dialog->descriptionField()->setText(description);
        dialog->quantityField()->setText(quantity);
        dialog->priceField()->setText(price);
        dialog->taxBox()->setChecked(taxable);
        dialog->addButton()->click();
    });
    editor->addLineButton()->click();
    QTRY_COMPARE(editor->lineTable()->rowCount(), before + 1);
}

std::vector<Json> BillingFixture::activeRows(const std::string& table)
{
    std::vector<Json> active;
    for (Json& row : rows(table)) {
        // A row without `is_deleted` counts as active. Moving rows out is harmless to the store,
        // because `rows` returns a vector of its own.
        if (row.value("is_deleted", 0) != 1)
            active.push_back(std::move(row));
    }
    return active;
}

bool BillingFixture::billTotalsMatchTheirLines()
{
    // Amounts may be stored as numbers or as text, such as the "1.0" of a seeded bill; a missing
    // or null one gives the fallback.
    const auto number = [](const Json& row, const char* key, double fallback) {
        const auto found = row.find(key);
        if (found == row.end() || found->is_null())
            return fallback;
        return found->is_string() ? std::stod(found->get<std::string>()) : found->get<double>();
    };
    const std::vector<Json> lines = activeRows("product.item_resource");
    for (const Json& bill : activeRows("account.bill")) {
        double subtotal = 0;
        double taxes = 0;
        for (const Json& line : lines) {
            if (line.value("id_bill", 0) != bill.at("id").get<int>())
                continue;
            const double amount = number(line, "quantity", 1) * number(line, "price", 0);
            subtotal += amount;
            // Both rates apply to the untaxed amount, not one on top of the other: 3 at 10 gives
            // 30 and taxes of 4.4925.
            if (number(line, "taxe", 0) == 1)
                taxes += amount * (0.05 + 0.09975);
        }
        // The tolerance is half a cent: for a computed 34.4925, a stored 34.49 passes (0.0025 off)
        // and 34.50 fails (0.0075 off).
        if (std::abs(number(bill, "totalht", 0) - subtotal) >= 0.005
            || std::abs(number(bill, "total", 0) - (subtotal + taxes)) >= 0.005) {
            qWarning("Bill %s holds %s for lines worth %f", bill.at("id").dump().c_str(),
                bill.value("total", Json()).dump().c_str(), subtotal + taxes);
            return false;
        }
    }
    return true;
}
