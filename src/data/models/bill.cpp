/*
 * Converts a bill from and to JSON, with special care for amounts and lines. Amounts are read
 * leniently and written as texts. Lines that do not read are set aside in the bill instead of
 * failing it, and the remaining keys follow the strict readers shared with the other models.
 * Reading and writing must name the same keys for a bill to survive the round trip.
 */
#include "data/models/bill.h"

#include "data/models/decimal_text.h"
#include "data/models/json_readers.h"

using namespace JsonRead;

namespace {
// Money: absent or null is 0.0; a number or a text spelling one is read; anything else is none.
std::optional<double> money(const Json& json, std::string_view key)
{
    // The missing case is tested first to keep two meanings apart: an absent amount is 0.0, while
    // a value that cannot be read stays none. So no "total" gives 0.0, "12.50" gives 12.5 and
    // "abc" gives none.
    return isMissing(json, key) ? 0.0 : lenientDecimal(json, key);
}

// Amounts leave as texts, a form that money() accepts; none becomes null rather than a zero.
Json moneyText(const std::optional<double>& value)
{
    return value ? JsonWrite::text(decimalText(*value)) : Json(nullptr);
}

// The lines that read; the others go to `unreadable`. The list itself, and each element being an
// object, are checked as for any child list.
std::optional<QList<ItemResource>> readableLines(
    const Json& json, QList<UnreadableBillLine>& unreadable)
{
    // The element type is itself optional, so that a failed line can return an empty place. The
    // failure is caught inside the reader, where the row is still at hand to be kept with its
    // error.
    const auto all = recordList<std::optional<ItemResource>>(
        json, "lstItemResource", [&unreadable](const Json& row) -> std::optional<ItemResource> {
            try {
                return ItemResource::fromJson(row);
            } catch (const std::exception& error) {
                unreadable.append(UnreadableBillLine::of(row, error));
                return std::nullopt;
            }
        });
    // No list at all stays distinct from an empty one: toJson() later writes null for the first
    // and [] for the second.
    if (!all)
        return std::nullopt;
    QList<ItemResource> lines;
    // Drops the empty places and keeps the order. For three rows of which the second fails, `all`
    // holds three entries, `lines` the first and third, and `unreadable` one.
    for (const std::optional<ItemResource>& line : *all) {
        if (line)
            lines.append(*line);
    }
    return lines;
}
} // namespace

// The base keys are read here rather than through BaseKeys::readTyped because the rules differ: a
// missing "id" or "userid_create" gives 0 for a bill, where that helper gives none.
Bill Bill::fromJson(const Json& json)
{
    Bill bill;
    bill.id = intOr(json, "id", 0);
    bill.idClient = intOr(json, "id_client", 0);
    bill.isDeleted = intOr(json, "is_deleted", 0);
    bill.useridCreate = intOr(json, "userid_create", 0);
    bill.createDate = lenientDate(json, "create_date");
    bill.updateDate = lenientDate(json, "update_date");
    bill.billno = optionalText(json, "billno");
    bill.idCompany = optionalInt(json, "id_company");
    bill.idCustomer = optionalInt(json, "id_customer");
    bill.resource = optionalText(json, "resource");
    bill.customerName = optionalText(json, "customer_name");
    bill.customerPhone = optionalText(json, "customer_phone");
    bill.customerEmail = optionalText(json, "customer_email");
    bill.customerFax = optionalText(json, "customer_fax");
    bill.customerAddress = optionalText(json, "customer_address");
    bill.companyName = optionalText(json, "company_name");
    bill.companyPhone = optionalText(json, "company_phone");
    bill.companyEmail = optionalText(json, "company_email");
    bill.companyFax = optionalText(json, "company_fax");
    bill.companyAddress = optionalText(json, "company_address");
    bill.totalht = money(json, "totalht");
    bill.totaltx = money(json, "totaltx");
    bill.total = money(json, "total");
    bill.solde = money(json, "solde");
    // The billing date stays the text that was sent, unlike the creation and update dates above,
    // which are parsed; any parsing is left to whoever uses it.
    bill.dateBilled = optionalText(json, "date_billed");
    bill.note = optionalText(json, "note");
    bill.paid = optionalInt(json, "paid");
    bill.name = optionalText(json, "name");
    bill.account = optionalText(json, "account");
    bill.key = optionalText(json, "key");
    bill.value = optionalText(json, "value");
    bill.isExpense = optionalInt(json, "is_expense");
    bill.resourceCompany = optionalText(json, "resource_company");
    bill.isQuote = optionalInt(json, "is_quote");
    bill.afterTx = money(json, "after_tx");
    // The counterpart in toJson() writes these bytes as base64.
    bill.bytePhotos = binary(json, "byte_photos");
    bill.imageName = optionalText(json, "image_name");
    bill.imagePath = optionalText(json, "image_path");
    bill.taxe1 = money(json, "taxe1");
    bill.taxe2 = money(json, "taxe2");
    bill.taxe3 = money(json, "taxe3");
    bill.paymentMethod = optionalText(json, "payment_method");
    bill.idStatus = optionalInt(json, "id_status");
    bill.idType = optionalInt(json, "id_type");
    bill.idTaxe1 = optionalInt(json, "id_taxe1");
    bill.idTaxe2 = optionalInt(json, "id_taxe2");
    bill.idTaxe3 = optionalInt(json, "id_taxe3");
    bill.idLocal = optionalInt(json, "id_local");
    bill.local = optionalText(json, "local");
    // Fills two members in one call: the lines that read are returned, and the others are appended
    // to `unreadableLines` through the reference.
    bill.lstItemResource = readableLines(json, bill.unreadableLines);
    // Documents have no such side list; they go through the plain list reader.
    bill.lstDocuments = recordList<Document>(json, "lstDocuments", &Document::fromJson);
    return bill;
}

// `unreadableLines` is not written, so the result holds only the lines that read. Code that sends
// a bill back and must not lose lines has to look at that member first.
Json Bill::toJson() const
{
    using JsonWrite::orNull;
    Json json = MotherObject::toJson();
    json["billno"] = orNull(billno);
    json["id_company"] = orNull(idCompany);
    json["id_customer"] = orNull(idCustomer);
    json["resource"] = orNull(resource);
    json["customer_name"] = orNull(customerName);
    json["customer_phone"] = orNull(customerPhone);
    json["customer_email"] = orNull(customerEmail);
    json["customer_fax"] = orNull(customerFax);
    json["customer_address"] = orNull(customerAddress);
    json["company_name"] = orNull(companyName);
    json["company_phone"] = orNull(companyPhone);
    json["company_email"] = orNull(companyEmail);
    json["company_fax"] = orNull(companyFax);
    json["company_address"] = orNull(companyAddress);
    json["totalht"] = moneyText(totalht);
    json["totaltx"] = moneyText(totaltx);
    json["total"] = moneyText(total);
    json["solde"] = moneyText(solde);
    json["date_billed"] = orNull(dateBilled);
    json["note"] = orNull(note);
    json["paid"] = orNull(paid);
    json["name"] = orNull(name);
    json["account"] = orNull(account);
    json["key"] = orNull(key);
    json["value"] = orNull(value);
    json["is_expense"] = orNull(isExpense);
    json["resource_company"] = orNull(resourceCompany);
    json["is_quote"] = orNull(isQuote);
    json["after_tx"] = moneyText(afterTx);
    json["byte_photos"] = JsonWrite::base64OrNull(bytePhotos);
    json["image_name"] = orNull(imageName);
    json["image_path"] = orNull(imagePath);
    json["taxe1"] = moneyText(taxe1);
    json["taxe2"] = moneyText(taxe2);
    json["taxe3"] = moneyText(taxe3);
    json["payment_method"] = orNull(paymentMethod);
    json["id_status"] = orNull(idStatus);
    json["id_type"] = orNull(idType);
    json["id_taxe1"] = orNull(idTaxe1);
    json["id_taxe2"] = orNull(idTaxe2);
    json["id_taxe3"] = orNull(idTaxe3);
    json["id_local"] = orNull(idLocal);
    json["local"] = orNull(local);
    // An empty list is written as [], and null is kept for a bill that came without a list.
    json["lstItemResource"] = lstItemResource ? JsonWrite::array(*lstItemResource) : Json(nullptr);
    json["lstDocuments"] = lstDocuments ? JsonWrite::array(*lstDocuments) : Json(nullptr);
    return json;
}

// The parameter is called `memberName` because `name` would hide the bill's own member, which one
// of the branches returns. Amounts have no branch, so a name such as "total" goes to the base
// class.
QVariant Bill::member(const QString& memberName) const
{
    if (memberName == QLatin1String("bytePhotos"))
        return optionalVariant(bytePhotos);
    if (memberName == QLatin1String("companyName"))
        return optionalVariant(companyName);
    if (memberName == QLatin1String("idType"))
        return optionalVariant(idType);
    if (memberName == QLatin1String("key"))
        return optionalVariant(key);
    if (memberName == QLatin1String("name"))
        return optionalVariant(name);
    if (memberName == QLatin1String("note"))
        return optionalVariant(note);
    if (memberName == QLatin1String("resource"))
        return optionalVariant(resource);
    if (memberName == QLatin1String("value"))
        return optionalVariant(value);
    return MotherObject::member(memberName);
}
