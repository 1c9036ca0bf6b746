#include "billing_routes.h"

#include "request_error.h"
#include "route_support.h"
#include "server_context.h"
#include "write_rules.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace testserver {
namespace {

const char* const billLinesTable = "product.item_resource";

// A whole number sent as a number or as a text of digits (as typed columns take them); else 0.
std::int64_t billWhole(const Json& row, const char* key)
{
    const auto found = row.find(key);
    if (found == row.end())
        return 0;
    if (found->is_number())
        return static_cast<std::int64_t>(found->get<double>());
    if (found->is_string())
        return std::strtoll(found->get<std::string>().c_str(), nullptr, 10);
    return 0;
}

double billNumber(const Json& row, const char* key, double fallback)
{
    const auto found = row.find(key);
    if (found == row.end() || found->is_null())
        return fallback;
    if (found->is_number())
        return found->get<double>();
    if (found->is_string()) {
        const std::string text = found->get<std::string>();
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (end != text.c_str())
            return value;
    }
    return fallback;
}

std::string billText(const Json& row, const char* key)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The lines that `bill` carries, taken out of it; 400 when they are not a list of objects.
std::vector<Json> takeBillLines(Json& bill)
{
    const auto nested = bill.find("lstItemResource");
    if (nested == bill.end())
        return {};
    std::vector<Json> lines;
    if (nested->is_array()) {
        for (Json& line : *nested) {
            if (!line.is_object())
                throw RequestError(400, "\"lstItemResource\" doit être une liste d'objets");
            lines.push_back(std::move(line));
        }
    } else if (!nested->is_null()) {
        throw RequestError(400, "\"lstItemResource\" doit être une liste");
    }
    bill.erase(nested);
    return lines;
}

std::string billLineName(const Json& line, std::size_t index)
{
    std::string name = billText(line, "description");
    if (name.empty())
        name = billText(line, "item_name");
    if (name.empty())
        return "n° " + std::to_string(index + 1);
    return "« " + name + " »";
}

Json saveBillLine(ServerContext& context, const Session& session, std::int64_t billId, Json line)
{
    const std::int64_t id = integerOr(line, "id", 0);
    if (id > 0) {
        const std::vector<Json> stored
            = context.store.list(billLinesTable, session.tenant, keyEquals("id", id), 1);
        if (!stored.empty() && integerOr(stored.front(), "id_bill", 0) != billId)
            throw RequestError(400, "elle appartient à une autre facture");
    }
    line["id_bill"] = billId;
    line["id_resource"] = billId;
    line["resource"] = "billing";
    checkRowWrite(context, session, billLinesTable, line);
    if (const auto refusal = context.faults.takeRowRefusal(billLinesTable, line))
        throw RequestError(refusal->status, refusal->reason);
    return withoutSecrets(context.store.save(billLinesTable, session.tenant, std::move(line)));
}

// `amount` in whole cents, halves away from zero, once the noise below the millionth is gone.
std::int64_t billCents(double amount)
{
    return static_cast<std::int64_t>(std::llround(std::round(amount * 1e6) / 1e4));
}

// `cents` × `numerator` / `denominator`, to the nearest cent, halves away from zero.
std::int64_t billCentsShare(std::int64_t cents, std::int64_t numerator, std::int64_t denominator)
{
    const std::int64_t product = cents * numerator;
    const std::int64_t half = denominator / 2;
    return product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
}

double billAmount(std::int64_t cents)
{
    return static_cast<double>(cents) / 100;
}

// The totals of the bill's lines as stored, as the editor sums them: each line to the cent, the
// taxes (5 % and 9.975 %) on the taxable lines' sum to the cent, the total the sum of those parts.
void setBillTotals(ServerContext& context, const Session& session, Json& bill)
{
    std::int64_t subtotal = 0;
    std::int64_t taxable = 0;
    const std::int64_t billId = integerOr(bill, "id", 0);
    for (const Json& line : context.store.list(
             billLinesTable, session.tenant, keyEquals("id_bill", billId), std::nullopt)) {
        if (integerOr(line, "is_deleted", 0) == 1)
            continue;
        const std::int64_t amount
            = billCents(billNumber(line, "quantity", 1) * billNumber(line, "price", 0));
        subtotal += amount;
        if (billNumber(line, "taxe", 0) == 1)
            taxable += amount;
    }
    const std::int64_t tps = billCentsShare(taxable, 5, 100);
    const std::int64_t tvh = billCentsShare(taxable, 9975, 100000);
    bill["totalht"] = billAmount(subtotal);
    bill["totaltx"] = billAmount(tps + tvh);
    bill["total"] = billAmount(subtotal + tps + tvh);
    bill["taxe1"] = billAmount(tps);
    bill["taxe2"] = billAmount(tvh);
}

bool isSaleOrQuote(const Json& bill)
{
    return billWhole(bill, "is_quote") == 1 || billWhole(bill, "id_company") > 0;
}

// The characters that a bill number is stored and compared without, at either end.
constexpr const char* billNumberSpaces = " \t\r\n";

// `bill` with its number ("billno", when a text) without outer spaces.
void trimBillNumber(Json& bill)
{
    const auto number = bill.find("billno");
    if (number == bill.end() || !number->is_string())
        return;
    const std::string text = number->get<std::string>();
    const std::size_t first = text.find_first_not_of(billNumberSpaces);
    *number = first == std::string::npos
        ? std::string()
        : text.substr(first, text.find_last_not_of(billNumberSpaces) - first + 1);
}

// The bills whose number is `number` once their own outer spaces are left out (bills stored
// before numbers were stored without them included).
SqlCondition billNumberEquals(const std::string& number)
{
    return SqlCondition { "trim(json_extract(data, '$.billno'), ?) = ?",
        { std::string(billNumberSpaces), number }, {}, {} };
}

void checkBillNumberFree(ServerContext& context, const Session& session, const Json& bill)
{
    const std::string number = billText(bill, "billno");
    if (number.empty() || !isSaleOrQuote(bill) || billWhole(bill, "is_deleted") == 1)
        return;
    const std::int64_t id = integerOr(bill, "id", 0);
    for (const Json& other : context.store.list(
             "account.bill", session.tenant, billNumberEquals(number), std::nullopt)) {
        if (integerOr(other, "id", 0) == id || integerOr(other, "id_client", 0) != session.tenant
            || billWhole(other, "is_deleted") == 1 || !isSaleOrQuote(other))
            continue;
        throw RequestError(409, "Le numéro de facture « " + number + " » est déjà utilisé");
    }
}

} // namespace

Json saveBill(ServerContext& context, const Session& session, Json bill)
{
    if (!bill.is_object())
        return context.store.save("account.bill", session.tenant, std::move(bill));
    std::vector<Json> lines = takeBillLines(bill);
    trimBillNumber(bill);
    Json saved = context.store.save("account.bill", session.tenant, std::move(bill));
    const std::int64_t billId = integerOr(saved, "id", 0);
    Json written = Json::array();
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string name = billLineName(lines[index], index);
        try {
            written.push_back(saveBillLine(context, session, billId, std::move(lines[index])));
        } catch (const RequestError& error) {
            throw RequestError(
                error.status(), "La ligne " + name + " n'est pas enregistrée : " + error.what());
        }
    }
    setBillTotals(context, session, saved);
    checkBillNumberFree(context, session, saved);
    saved = context.store.save("account.bill", session.tenant, std::move(saved));
    saved["lstItemResource"] = std::move(written);
    return saved;
}

} // namespace testserver
