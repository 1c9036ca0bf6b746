/*
 * Stores a small chart of accounts and five bills whose totals are computed from their lines.
 * seedDemoBilling() holds the bills as a table and passes them one by one to seedBill(), which
 * writes the lines first and then the bill with the sums. One line counter runs through all the
 * bills, so line ids stay distinct.
 */
#include "demo_billing.h"

#include "demo_rows.h"
#include "row_store.h"

#include <string>
#include <vector>

namespace testserver {
namespace {

struct DemoBillLine
{
    const char* name;
    const char* description;
    int quantity;
    double price;
    bool taxed;
};

// In the bills below one side has a record and the other has id 0; otherName then names the side
// without a record and is stored as customer_name.
struct DemoBill
{
    int id;
    const char* billno;
    const char* name;
    // The record on the company side, or 0, and on the customer side, or 0.
    int seller;
    const char* sellerKind;
    int buyer;
    const char* buyerKind;
    const char* otherName;
    int paid;
    int isQuote;
    std::vector<DemoBillLine> lines;
};

void seedBill(RowStore& store, const DemoBill& bill, int& lineId)
{
    double subtotal = 0;
    double tps = 0;
    double tvh = 0;
    for (const DemoBillLine& line : bill.lines) {
        const double amount = line.quantity * line.price;
        subtotal += amount;
        // Both taxes are taken on the line's bare amount, not one on top of the other.
        if (line.taxed) {
            tps += amount * 0.05;
            tvh += amount * 0.09975;
        }
        store.insert("product.item_resource",
            demoTenantRow(lineId++,
                { { "resource", "billing" }, { "id_resource", bill.id }, { "id_bill", bill.id },
                    { "item_name", line.name }, { "description", line.description },
                    { "quantity", line.quantity }, { "price", line.price },
                    { "taxe", line.taxed ? 1 : 0 }, { "total", amount } }));
    }
    const double total = subtotal + tps + tvh;
    store.insert("account.bill",
        demoTenantRow(bill.id,
            { { "billno", bill.billno }, { "name", bill.name }, { "date_billed", demoToday() },
                { "id_company", bill.seller }, { "resource_company", bill.sellerKind },
                { "id_customer", bill.buyer }, { "resource", bill.buyerKind },
                { "customer_name", bill.otherName }, { "totalht", subtotal },
                { "totaltx", tps + tvh }, { "total", total }, { "taxe1", tps }, { "taxe2", tvh },
                { "paid", bill.paid }, { "account", "4000" }, { "is_quote", bill.isQuote } }));
}

} // namespace

void seedDemoBilling(RowStore& store)
{
    const char* accounts[][2]
        = { { "4000", "Ventes de services" }, { "4100", "Ventes de produits" },
              { "6000", "Achats de fournitures" }, { "6200", "Honoraires" } };
    int accountId = 1;
    // The French description also fills the English and Spanish columns.
    for (const auto& account : accounts) {
        store.insert("account.account",
            demoTenantRow(accountId++,
                { { "account", account[0] }, { "description_fr", account[1] },
                    { "description_en", account[1] }, { "description_es", account[1] } }));
    }
    const std::vector<DemoBill> bills {
        { 1, "000101", "Séances de décembre", 10, "person", 0, "company", "Atelier Horizon", 1, 0,
            { { "Consultation", "Première séance", 1, 60.0, true },
                { "Suivi", "Séances de suivi", 2, 45.0, true },
                { "Frais de dossier", "Sans taxes", 1, 15.0, false } } },
        { 2, "000102", "Bilan annuel", 10, "person", 0, "company", "Cabinet Demo", 0, 1,
            { { "Consultation", "Bilan complet", 1, 120.0, true } } },
        { 3, "000103", "Location de salle", 0, "company", 10, "person", "Cabinet Demo", 0, 0,
            { { "Salle 1", "Demi-journée", 1, 80.0, true } } },
        { 4, "000104", "Atelier d'équipe", 2, "company", 0, "person", "Lucas Petit", 1, 0,
            { { "Atelier", "Groupe de six", 1, 300.0, true } } },
        { 5, "000105", "Fournitures", 0, "person", 2, "company", "Hugo Richard", 0, 0,
            { { "Papeterie", "", 3, 12.5, true } } },
    };
    // The client's file stores its own line in product.item_resource with id 1; starting at 1000
    // keeps the bill lines clear of it.
    int lineId = 1000;
    for (const DemoBill& bill : bills)
        seedBill(store, bill, lineId);
}

} // namespace testserver
