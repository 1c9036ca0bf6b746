#include "column_types.h"

#include "request_error.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <regex>
#include <vector>

namespace testserver {
namespace {

enum class Kind { whole, decimal, text, wholes, texts, strictWhole, strictNumber };

struct Column
{
    const char* name;
    Kind kind;
};

using Columns = std::vector<Column>;

Columns of(Kind kind, std::initializer_list<const char*> names)
{
    Columns columns;
    for (const char* name : names)
        columns.push_back({ name, kind });
    return columns;
}

Columns joined(std::initializer_list<Columns> parts)
{
    Columns columns;
    for (const Columns& part : parts)
        columns.insert(columns.end(), part.begin(), part.end());
    return columns;
}

// The columns the program reads of each table, with their types.
const std::map<std::string, Columns>& typedTables()
{
    using K = Kind;
    static const std::map<std::string, Columns> tables {
        { "account.bill",
            joined({ of(K::whole,
                         { "id_company", "id_customer", "id_local", "id_status", "id_taxe1",
                             "id_taxe2", "id_taxe3", "id_type", "is_expense", "is_quote", "paid" }),
                of(K::decimal,
                    { "after_tx", "solde", "taxe1", "taxe2", "taxe3", "total", "totalht",
                        "totaltx" }),
                of(K::text,
                    { "account", "billno", "company_address", "company_email", "company_fax",
                        "company_name", "company_phone", "customer_address", "customer_email",
                        "customer_fax", "customer_name", "customer_phone", "date_billed",
                        "image_name", "image_path", "key", "local", "name", "note",
                        "payment_method", "resource", "resource_company", "value",
                        "byte_photos" }) }) },
        { "agenda.day",
            joined({ of(K::whole,
                         { "flag", "id_contact", "id_scale_day", "is_default", "period_time" }),
                of(K::text, { "color", "key", "name", "note", "value" }) }) },
        { "agenda.day_template",
            joined({ of(K::whole, { "id_contact", "id_day" }),
                of(K::text, { "author", "color", "day", "day_message", "key", "value" }) }) },
        { "agenda.periode",
            joined({ of(K::whole,
                         { "duration", "id_day", "id_list", "id_template", "id_type_periode",
                             "id_user", "is_public" }),
                of(K::text,
                    { "color", "date", "end_time", "key", "note", "prof_name", "start_time",
                        "value" }) }) },
        { "agenda.rdv",
            joined({ of(K::whole,
                         { "id_bill", "id_customer", "id_item", "id_prof", "id_site", "id_type",
                             "is_confidential", "mail_sent", "time" }),
                of(K::text,
                    { "bill_name", "color", "customer_address", "customer_ddn", "customer_name",
                        "date_rdv", "end_time", "item_name", "key", "local", "note", "password",
                        "priority", "prof_name", "reason", "site", "start_time", "status_rdv",
                        "type_rdv", "value" }) }) },
        { "agenda.rdv_contact",
            joined({ of(K::whole,
                         { "id_contact", "id_list", "id_rdv", "id_status", "is_anonyme",
                             "is_cancelled" }),
                of(K::text,
                    { "contact_name", "hour_status_1", "hour_status_2", "hour_status_3",
                        "hour_status_4", "hour_status_5", "site_position", "type_contact" }) }) },
        { "agenda.type_periode",
            joined({ of(K::whole, { "disable_rdv", "is_default", "is_public" }),
                of(K::text, { "color", "key", "name", "note", "value" }) }) },
        { "location.address",
            joined({ of(K::whole, { "id_resource", "id_type", "ordre" }),
                of(K::text,
                    { "apartment", "city", "color", "country", "floor", "key",
                        "name_resource_associed", "note", "postal_code", "province", "resource",
                        "street", "value" }) }) },
        { "location.local",
            joined({ of(K::whole,
                         { "alert_quantity", "id_site", "id_type", "is_rdv", "max_quantity" }),
                of(K::text, { "key", "name", "note", "value" }) }) },
        { "location.site",
            joined({ of(K::whole, { "id_type", "is_default" }),
                of(K::text,
                    { "city", "country", "email", "fax", "image_name", "key", "name", "note",
                        "phone", "postal_code", "province", "shortname", "street", "value",
                        "byte_photos" }) }) },
        { "person.communication",
            joined({ of(K::whole,
                         { "id_resource", "id_user", "isnot_modifiable", "ordre", "priority" }),
                of(K::text, { "key", "note", "resource", "resource_name", "value" }) }) },
        { "person.company",
            joined({ of(K::whole,
                         { "id_contact", "id_status", "id_type", "isnot_modifiable", "is_owner" }),
                of(K::text,
                    { "account_expense", "account_income", "city", "code_company", "country",
                        "email", "fax", "image_name", "key", "name", "note", "phone", "postal_code",
                        "province", "shortname", "status", "street", "type", "value",
                        "byte_photos" }) }) },
        { "person.contact",
            joined({ of(K::whole, { "id_local", "id_site", "id_type", "ordre" }),
                of(K::text,
                    { "chartno", "city", "country", "ddn", "email", "firstname", "function",
                        "image_name", "key", "lastname", "local", "note", "phone", "postal_code",
                        "province", "sex", "site", "status", "street", "surname", "title", "value",
                        "byte_photos" }) }) },
        { "person.contact_company",
            joined({ of(K::whole, { "id_company", "id_contact", "id_type", "ordre" }),
                of(K::text,
                    { "company_name", "contact_name", "email", "function", "note", "phone" }) }) },
        { "person.relation",
            joined({ of(K::whole, { "autorized", "id_contact_a", "id_contact_b", "ordre" }),
                of(K::text,
                    { "contacta_name", "contactb_name", "date", "email", "key", "note", "phone",
                        "relation", "value" }) }) },
        { "person.user",
            joined({ of(K::whole,
                         { "active", "forcepasswordreset", "id_communication", "id_contact",
                             "id_type", "is_connected" }),
                of(K::text,
                    { "client", "end_date", "ip", "key", "note", "remember_token", "start_date",
                        "value", "password" }),
                of(K::wholes, { "roles" }) }) },
        { "product.item",
            joined({ of(K::whole,
                         { "id_categorie", "id_company", "id_compartment", "id_contact", "id_local",
                             "id_site", "id_type", "is_public", "isnot_modifiable",
                             "quantity_alert", "quantity_current", "quantity_max" }),
                of(K::decimal, { "coeff_marge", "price_unit_buy", "price_unit_sell" }),
                of(K::text,
                    { "account_expense", "account_recipe", "color", "company_name", "description",
                        "ean13", "height", "image_name", "key", "length", "name", "note", "ref",
                        "status", "supply_method", "unit_type", "value", "warranty_unit", "weight",
                        "width" }) }) },
        { "product.item_resource",
            joined({ of(K::strictWhole, { "quantity" }), of(K::strictNumber, { "price" }),
                of(K::whole, { "id_bill", "id_item", "id_resource", "tickler" }),
                of(K::decimal, { "taxe", "total" }),
                of(K::text,
                    { "account", "category", "company", "description", "item_name", "resource",
                        "resource_name", "type" }) }) },
        { "public.case",
            joined(
                { of(K::whole, { "id_resource", "id_type", "isnot_modifiable", "ordre", "share" }),
                    of(K::text,
                        { "date_close", "description", "name", "note", "priority", "resource",
                            "resource_name", "state" }) }) },
        { "public.case_history",
            joined({ of(K::whole,
                         { "charge_time", "id_case", "id_item", "id_resource", "id_type",
                             "is_billed", "is_editable", "ordre" }),
                of(K::text,
                    { "date", "description", "item_name", "key", "note", "password", "resource",
                        "resource_name", "value" }) }) },
        { "public.category",
            joined({ of(K::whole, { "id_parent" }),
                of(K::text,
                    { "alias", "color", "description", "image_name", "name", "name_en", "name_es",
                        "name_fr", "resource" }) }) },
        { "public.document",
            joined({ of(K::whole, { "id_categorie", "id_resource", "id_type" }),
                of(K::text,
                    { "byte_document", "date_document", "description", "key", "name", "note",
                        "path", "resource", "resource_name", "value" }) }) },
        { "public.extra_info",
            joined({ of(K::whole, { "id_resource", "isnot_modifiable", "ordre", "share" }),
                of(K::text,
                    { "date", "description", "note", "resource", "resource_name", "value" }) }) },
        { "public.form",
            joined({ of(K::whole,
                         { "id_category", "id_form", "id_resource", "isnot_modifiable", "ordre",
                             "share" }),
                of(K::text,
                    { "alias", "date", "description", "html", "key", "lang", "name", "note",
                        "resource", "resource_name", "value" }) }) },
        { "public.log",
            joined({ of(K::whole, { "id_resource", "id_user" }),
                of(K::text,
                    { "action", "data", "ip", "key", "resource", "resource_name", "user_name",
                        "value" }) }) },
        { "public.reminder",
            joined({ of(K::whole,
                         { "acknowledgereminder", "displayalert", "email_concerned_sent",
                             "email_linked_sent", "id_resource_concerned", "id_resource_linked",
                             "id_site", "id_type", "is_sended", "ordre", "remindeveryday",
                             "sendemail", "sendemail_linked", "sendsms_concerned", "sendsms_linked",
                             "sms_concerned_sent", "sms_linked_sent" }),
                of(K::text,
                    { "color", "email", "email_linked", "key", "note", "reminderdate",
                        "remindertime", "resource_concerned_type", "resource_linked_type",
                        "resource_name_concerned", "resource_name_linked", "sms_concerned",
                        "sms_linked", "subject", "value" }) }) },
        { "public.settings",
            joined({ of(K::whole, { "id_resource", "id_user", "isnot_modifiable", "ordre" }),
                of(K::text,
                    { "bytes", "date", "key", "name", "note", "path", "resource", "resource_name",
                        "text", "value" }) }) },
        { "public.status",
            of(K::text, { "alias", "color", "name_en", "name_es", "name_fr", "resource" }) },
        { "public.type",
            of(K::text, { "alias", "color", "name_en", "name_es", "name_fr", "resource" }) },
        { "security.action", of(K::text, { "action", "description" }) },
        { "security.role",
            joined({ of(K::whole, { "isnot_modifiable" }),
                of(K::text, { "description", "name", "note" }), of(K::texts, { "rights" }) }) },
    };
    return tables;
}

bool fitsWhole(std::int64_t value)
{
    return value >= std::numeric_limits<std::int32_t>::min()
        && value <= std::numeric_limits<std::int32_t>::max();
}

bool isWhole(const Json& value)
{
    if (value.is_number_integer())
        return value.is_number_unsigned() ? value.get<std::uint64_t>()
                <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                                          : fitsWhole(value.get<std::int64_t>());
    if (value.is_number_float()) {
        const double number = value.get<double>();
        return std::trunc(number) == number
            && number >= static_cast<double>(std::numeric_limits<std::int32_t>::min())
            && number <= static_cast<double>(std::numeric_limits<std::int32_t>::max());
    }
    if (value.is_string()) {
        static const std::regex form(R"(-?\d{1,10})");
        const std::string& text = value.get_ref<const std::string&>();
        return text.empty() || (std::regex_match(text, form) && fitsWhole(std::stoll(text)));
    }
    return false;
}

bool isDecimal(const Json& value)
{
    // As amounts are written: up to the 17 digits that tell a double apart, or in exponent form.
    static const std::regex form(R"(-?\d{1,17}([.,]\d{1,17})?([eE][+-]?\d{1,3})?)");
    if (value.is_number())
        return std::isfinite(value.get<double>());
    return value.is_string()
        && (value.get_ref<const std::string&>().empty()
            || std::regex_match(value.get_ref<const std::string&>(), form));
}

// A list whose elements `fits`, or a text holding one.
template<typename Fits> bool isListOf(const Json& value, Fits fits)
{
    if (value.is_string()) {
        if (value.get_ref<const std::string&>().empty())
            return true;
        const std::optional<Json> held = readJson(value.get_ref<const std::string&>());
        return held && held->is_array() && isListOf(*held, fits);
    }
    if (!value.is_array())
        return false;
    for (const Json& element : value) {
        if (!fits(element))
            return false;
    }
    return true;
}

// None when `value` holds `kind`; the words of the refusal otherwise.
const char* mismatch(Kind kind, const Json& value)
{
    switch (kind) {
    case Kind::whole:
        return isWhole(value) ? nullptr : "un nombre entier";
    case Kind::decimal:
        return isDecimal(value) ? nullptr : "un nombre";
    case Kind::text:
        return value.is_string() ? nullptr : "un texte";
    case Kind::wholes:
        return isListOf(value, [](const Json& id) { return id.is_number_integer() && isWhole(id); })
            ? nullptr
            : "une liste de nombres entiers";
    case Kind::texts:
        return isListOf(value, [](const Json& text) { return text.is_string(); })
            ? nullptr
            : "une liste de textes";
    case Kind::strictWhole:
        return value.is_number_integer() && isWhole(value) ? nullptr : "un nombre entier";
    case Kind::strictNumber:
        return value.is_number() ? nullptr : "un nombre";
    }
    return nullptr;
}

void checkColumn(const Json& row, const Column& column)
{
    const auto value = row.find(column.name);
    if (value == row.end() || value->is_null())
        return;
    if (const char* expected = mismatch(column.kind, *value))
        throw RequestError(400, std::string("\"") + column.name + "\" doit être " + expected);
}

} // namespace

void forEachCarriedRow(const std::string& table, const Json& row,
    const std::function<void(const std::string&, const Json&)>& each)
{
    static const std::array<std::array<const char*, 3>, 2> carried { {
        { "agenda.rdv", "lstRdvContacts", "agenda.rdv_contact" },
        { "product.item_resource", "lstExtraInfo", "public.extra_info" },
    } };
    for (const auto& [owner, key, childTable] : carried) {
        const auto children = row.find(key);
        if (table != owner || children == row.end() || !children->is_array())
            continue;
        for (const Json& child : *children)
            each(childTable, child);
    }
}

void checkColumnTypes(const std::string& table, const Json& row)
{
    if (!row.is_object())
        return;
    // The rows that a row carries are typed as those of their own table.
    forEachCarriedRow(table, row, checkColumnTypes);
    static const Columns everyTable = of(Kind::whole, { "is_deleted", "userid_create" });
    for (const Column& column : everyTable)
        checkColumn(row, column);
    const auto& tables = typedTables();
    const auto typed = tables.find(table);
    if (typed == tables.end())
        return;
    for (const Column& column : typed->second)
        checkColumn(row, column);
}

std::vector<std::pair<std::string, std::string>> textColumns()
{
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& [table, columns] : typedTables()) {
        for (const Column& column : columns) {
            if (column.kind == Kind::text)
                texts.emplace_back(table, column.name);
        }
    }
    return texts;
}

} // namespace testserver
