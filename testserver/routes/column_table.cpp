/*
 * Holds the table of columns that the row checks read: for each stored table, its columns' names,
 * what each holds and, for a column of child rows, which table those rows belong to. The data is
 * built once, on first use, by small helpers that make lists of one kind, then joined into one
 * list per table. Lookups try the columns shared by every row first, then the table's own. What
 * they return points into static lists that nothing changes afterwards, so callers may keep the
 * pointers and references while the program runs.
 */
#include "column_table.h"

#include <algorithm>
#include <initializer_list>
#include <map>

namespace testserver {
namespace {

using Columns = std::vector<ColumnSpec>;

// Gives one kind to a list of names, so that an entry of the map reads as kinds with their names.
// The names are kept as views, not copied, so they must outlive the map; the literals used below
// last as long as the program. rowsOf stays empty, which is why columns of child rows go through
// rows or savedRows: built here, their rows would be looked up in a table with an empty name.
Columns of(ColumnKind kind, std::initializer_list<std::string_view> names)
{
    Columns columns;
    for (const std::string_view name : names)
        columns.push_back({ name, kind, {} });
    return columns;
}

// A column that carries rows of `table`.
Columns rows(std::string_view name, std::string_view table)
{
    // The rows under this column stay inside their parent. Type and length checks go down into
    // them through forEachCarriedRow, and boundedRowBytes adds their bytes to the parent's.
    // `table` must be a key of the map below: under a name it lacks, a child row could hold only
    // the shared columns, and checkColumnTypes would refuse it for its first other key.
    return { { name, ColumnKind::rows, table } };
}

// A column whose rows the save stores in `table`.
Columns savedRows(std::string_view name, std::string_view table)
{
    // Unlike rows, this kind is not followed by forEachCarriedRow: checkColumnTypes only asks that
    // the value be a list of objects, and a list here adds nothing to the parent's size. With
    // account.bill, the entries of lstItemResource are therefore not held to the columns of
    // product.item_resource by the bill's own check, while those of lstDocuments are held to
    // public.document.
    return { { name, ColumnKind::savedRows, table } };
}

// Puts the parts end to end in the order given. Nothing is sorted and duplicates are not dropped,
// so if a name stood in two parts, findIn would return the first and the second kind would have no
// effect on the checks.
Columns joined(std::initializer_list<Columns> parts)
{
    Columns columns;
    for (const Columns& part : parts)
        columns.insert(columns.end(), part.begin(), part.end());
    return columns;
}

// The columns of each table, with what they hold. A column's length follows what it holds (a
// label, a text, a note, HTML, a document); a new column of the program is added here, or the
// server refuses the rows that carry it.
const std::map<std::string_view, Columns>& ownColumns()
{
    using K = ColumnKind;
    // The same name may hold different things from one table to the next: "note" is a text of at
    // most 4000 characters in agenda.day, a note of 65536 in agenda.rdv and HTML of 6291456 in
    // public.case_history. Look up a kind by table and name, not by name alone. The rows columns
    // form no cycle: the longest chain is two steps, as from person.company through
    // product.item_resource to public.extra_info. The checks recurse along these links, so a table
    // that led back to itself would let the request decide how deep they go.
    static const std::map<std::string_view, Columns> tables {
        { "account.account",
            joined({ of(K::label, { "account" }),
                of(K::text, { "description_en", "description_es", "description_fr" }) }) },
        { "account.bill",
            joined({ of(K::whole,
                         { "id_company", "id_customer", "id_local", "id_status", "id_taxe1",
                             "id_taxe2", "id_taxe3", "id_type", "is_expense", "is_quote", "paid" }),
                of(K::decimal,
                    { "after_tx", "solde", "taxe1", "taxe2", "taxe3", "total", "totalht",
                        "totaltx" }),
                of(K::label,
                    { "account", "billno", "company_email", "company_fax", "company_name",
                        "company_phone", "customer_email", "customer_fax", "customer_name",
                        "customer_phone", "date_billed", "image_name", "local", "name",
                        "payment_method", "resource", "resource_company" }),
                of(K::text,
                    { "company_address", "customer_address", "image_path", "key", "value" }),
                of(K::note, { "note" }), of(K::document, { "byte_photos" }),
                savedRows("lstItemResource", "product.item_resource"),
                rows("lstDocuments", "public.document") }) },
        { "agenda.day",
            joined({ of(K::whole,
                         { "flag", "id_contact", "id_scale_day", "is_default", "period_time" }),
                of(K::label, { "color", "name" }), of(K::text, { "key", "note", "value" }) }) },
        { "agenda.day_template",
            joined({ of(K::whole, { "id_contact", "id_day" }),
                of(K::label, { "author", "color", "day" }),
                of(K::text, { "day_message", "key", "value" }) }) },
        { "agenda.periode",
            joined({ of(K::whole,
                         { "duration", "id_day", "id_list", "id_template", "id_type_periode",
                             "id_user", "is_public" }),
                of(K::label, { "color", "date", "end_time", "prof_name", "start_time" }),
                of(K::text, { "key", "note", "value" }) }) },
        { "agenda.rdv",
            joined({ of(K::whole,
                         { "id_bill", "id_customer", "id_item", "id_prof", "id_site", "id_type",
                             "is_confidential", "mail_sent", "time" }),
                of(K::flag, { "urgency" }),
                of(K::label,
                    { "bill_name", "color", "customer_ddn", "customer_name", "date_rdv", "end_time",
                        "item_name", "local", "priority", "prof_name", "site", "start_time",
                        "status_rdv", "type_rdv" }),
                of(K::text, { "customer_address", "key", "password", "reason", "value" }),
                of(K::note, { "note" }), rows("lstRdvContacts", "agenda.rdv_contact") }) },
        { "agenda.rdv_contact",
            joined({ of(K::whole,
                         { "id_contact", "id_list", "id_rdv", "id_status", "is_anonyme",
                             "is_cancelled" }),
                of(K::label,
                    { "contact_name", "hour_status_1", "hour_status_2", "hour_status_3",
                        "hour_status_4", "hour_status_5", "site_position", "type_contact" }) }) },
        { "agenda.type_periode",
            joined({ of(K::whole, { "disable_rdv", "is_default", "is_public" }),
                of(K::label, { "color", "name" }), of(K::text, { "key", "note", "value" }) }) },
        { "location.address",
            joined({ of(K::whole, { "id_resource", "id_type", "ordre" }),
                of(K::label,
                    { "apartment", "city", "color", "country", "floor", "name_resource_associed",
                        "postal_code", "province", "resource" }),
                of(K::text, { "key", "note", "street", "value" }) }) },
        { "location.local",
            joined({ of(K::whole,
                         { "alert_quantity", "id_site", "id_type", "is_rdv", "max_quantity" }),
                of(K::label, { "color", "name" }), of(K::text, { "key", "note", "value" }) }) },
        { "location.site",
            joined({ of(K::whole, { "id_type", "is_default", "is_rdv" }),
                of(K::label,
                    { "city", "color", "country", "email", "fax", "image_name", "name", "phone",
                        "postal_code", "province", "shortname" }),
                of(K::text, { "key", "note", "street", "value" }),
                of(K::document, { "byte_photos" }) }) },
        { "person.communication",
            joined({ of(K::whole,
                         { "id_resource", "id_user", "isnot_modifiable", "ordre", "priority" }),
                of(K::label, { "resource", "resource_name" }),
                of(K::text, { "key", "note", "value" }) }) },
        { "person.company",
            joined({ of(K::whole,
                         { "id_contact", "id_status", "id_type", "is_owner", "isnot_modifiable" }),
                of(K::label,
                    { "account_expense", "account_income", "city", "code_company", "country",
                        "email", "fax", "image_name", "name", "phone", "postal_code", "province",
                        "shortname", "status", "type" }),
                of(K::text, { "key", "street", "value" }), of(K::note, { "note" }),
                of(K::document, { "byte_photos" }), rows("lstAddress", "location.address"),
                rows("lstCommunication", "person.communication"),
                rows("lstExtraInfo", "public.extra_info"),
                rows("lstItemResource", "product.item_resource") }) },
        { "person.contact",
            joined({ of(K::whole, { "id_local", "id_site", "id_type", "ordre" }),
                of(K::label,
                    { "chartno", "city", "country", "ddn", "email", "firstname", "function",
                        "image_name", "lastname", "local", "phone", "postal_code", "province",
                        "sex", "site", "status", "surname", "title" }),
                of(K::text, { "key", "street", "value" }), of(K::note, { "note" }),
                of(K::document, { "byte_photos" }), rows("lstAddress", "location.address"),
                rows("lstCommunication", "person.communication"),
                rows("lstExtraInfo", "public.extra_info"),
                rows("lstItemResource", "product.item_resource"),
                rows("lstRelation", "person.relation"),
                rows("lstContactCompany", "person.contact_company") }) },
        { "person.contact_company",
            joined({ of(K::whole, { "id_company", "id_contact", "id_type", "ordre" }),
                of(K::label, { "company_name", "contact_name", "email", "function", "phone" }),
                of(K::text, { "note" }) }) },
        { "person.relation",
            joined({ of(K::whole, { "autorized", "id_contact_a", "id_contact_b", "ordre" }),
                of(K::label,
                    { "contacta_name", "contactb_name", "date", "email", "phone", "relation" }),
                of(K::text, { "key", "note", "value" }) }) },
        { "person.user",
            joined({ of(K::whole,
                         { "active", "forcepasswordreset", "id_communication", "id_contact",
                             "id_type", "is_connected" }),
                of(K::wholes, { "roles" }),
                of(K::label,
                    { "client", "days", "end_date", "end_time", "ip", "key", "last_connexion_date",
                        "remember_token", "start_date", "start_time", "value" }),
                of(K::text, { "note", "password" }) }) },
        { "product.item",
            joined({ of(K::whole,
                         { "id_categorie", "id_company", "id_compartment", "id_contact", "id_local",
                             "id_site", "id_type", "is_public", "isnot_modifiable",
                             "quantity_alert", "quantity_current", "quantity_max" }),
                of(K::decimal, { "coeff_marge", "price_unit_buy", "price_unit_sell" }),
                of(K::wholeOrLabel, { "warranty" }),
                of(K::label,
                    { "account_expense", "account_recipe", "color", "company_name", "ean13",
                        "height", "image_name", "length", "name", "ref", "status", "supply_method",
                        "unit_type", "warranty_unit", "weight", "width" }),
                of(K::text, { "key", "value" }), of(K::note, { "description", "note" }),
                of(K::document, { "byte_photos" }), rows("lstAddress", "location.address"),
                rows("lstCommunication", "person.communication"),
                rows("lstExtraInfo", "public.extra_info"),
                rows("lstItemResource", "product.item_resource") }) },
        { "product.item_resource",
            joined({ of(K::whole, { "id_bill", "id_item", "id_resource", "tickler" }),
                of(K::decimal, { "taxe", "total" }), of(K::strictWhole, { "quantity" }),
                of(K::strictNumber, { "price" }),
                of(K::label,
                    { "account", "category", "company", "end_date", "item_name", "resource",
                        "resource_name", "type" }),
                of(K::text, { "description" }), rows("lstExtraInfo", "public.extra_info") }) },
        { "public.case",
            joined(
                { of(K::whole, { "id_resource", "id_type", "isnot_modifiable", "ordre", "share" }),
                    of(K::label,
                        { "date_close", "name", "priority", "resource", "resource_name", "state" }),
                    of(K::note, { "description", "note" }),
                    rows("lstCaseHistory", "public.case_history"),
                    rows("lstDocuments", "public.document") }) },
        { "public.case_history",
            joined({ of(K::whole,
                         { "charge_time", "id_case", "id_item", "id_resource", "id_type",
                             "is_billed", "is_editable", "ordre" }),
                of(K::label, { "date", "item_name", "resource", "resource_name" }),
                of(K::text, { "description", "key", "password", "value" }),
                of(K::html, { "note" }) }) },
        { "public.category",
            joined({ of(K::whole, { "id_parent" }),
                of(K::label,
                    { "alias", "color", "image_name", "name", "name_en", "name_es", "name_fr",
                        "resource" }),
                of(K::text, { "description" }), of(K::document, { "byte_photos" }) }) },
        { "public.document",
            joined({ of(K::whole, { "id_categorie", "id_resource", "id_type" }),
                of(K::label, { "date_document", "name", "resource", "resource_name" }),
                of(K::text, { "key", "path", "value" }), of(K::note, { "description", "note" }),
                of(K::document, { "byte_document" }) }) },
        { "public.extra_info",
            joined({ of(K::whole, { "id_resource", "isnot_modifiable", "ordre", "share" }),
                of(K::label, { "date", "resource", "resource_name" }),
                of(K::text, { "description", "note", "value" }) }) },
        { "public.form",
            joined({ of(K::whole,
                         { "id_category", "id_form", "id_resource", "isnot_modifiable", "ordre",
                             "share" }),
                of(K::label, { "alias", "date", "lang", "name", "resource", "resource_name" }),
                of(K::text, { "key", "value" }), of(K::note, { "description", "note" }),
                of(K::html, { "html" }) }) },
        { "public.log",
            joined({ of(K::whole, { "id_resource", "id_user" }),
                of(K::label, { "action", "ip", "resource", "resource_name", "user_name" }),
                of(K::text, { "key", "value" }), of(K::note, { "data" }) }) },
        { "public.reminder",
            joined({ of(K::whole,
                         { "acknowledgereminder", "displayalert", "email_concerned_sent",
                             "email_linked_sent", "id_resource_concerned", "id_resource_linked",
                             "id_site", "id_type", "is_sended", "ordre", "remindeveryday",
                             "sendemail", "sendemail_linked", "sendsms_concerned", "sendsms_linked",
                             "sms_concerned_sent", "sms_linked_sent" }),
                of(K::label,
                    { "color", "email", "email_linked", "reminderdate", "remindertime",
                        "resource_concerned_type", "resource_linked_type",
                        "resource_name_concerned", "resource_name_linked", "sms_concerned",
                        "sms_linked", "subject" }),
                of(K::text, { "key", "note", "value" }) }) },
        { "public.settings",
            joined({ of(K::whole, { "id_resource", "id_user", "isnot_modifiable", "ordre" }),
                of(K::label, { "date", "name", "resource", "resource_name" }),
                of(K::text, { "key", "path", "value" }), of(K::note, { "note" }),
                of(K::html, { "text" }), of(K::document, { "bytes" }) }) },
        { "public.status",
            joined({ of(K::whole, { "isnot_modifiable" }),
                of(K::label,
                    { "alias", "color", "name", "name_en", "name_es", "name_fr", "resource" }) }) },
        { "public.type",
            joined({ of(K::whole, { "isnot_modifiable" }),
                of(K::label,
                    { "alias", "color", "name", "name_en", "name_es", "name_fr", "resource" }) }) },
        { "security.action",
            joined({ of(K::label, { "action" }), of(K::text, { "description" }) }) },
        { "security.role",
            joined({ of(K::whole, { "isnot_modifiable" }), of(K::texts, { "rights" }),
                of(K::label, { "name" }), of(K::text, { "description", "note" }) }) },
    };
    return tables;
}

// A plain walk through the list, comparing names exactly and with their case: "Note" does not find
// "note". The result points into `columns` itself, so the vector must outlive it; both calls below
// pass static lists. A list returned by value would leave the caller with a dangling pointer.
const ColumnSpec* findIn(const Columns& columns, std::string_view name)
{
    const auto found = std::find_if(columns.begin(), columns.end(),
        [name](const ColumnSpec& column) { return column.name == name; });
    return found == columns.end() ? nullptr : &*found;
}

} // namespace

// Shared and own columns are looked up as if they were one list, so callers need not know which
// list a name comes from. The table name plays no part for a shared column: "id" is found even
// when `table` is not in the map, and only the other names then give null. For example, "id" in
// agenda.rdv stops at the first lookup, "urgency" goes on to the second and returns its flag kind,
// and "billno" gives null, since it belongs to account.bill.
const ColumnSpec* findColumn(std::string_view table, std::string_view name)
{
    // The shared list comes first and therefore wins: a table that declared its own "create_date"
    // as a note would still have it checked as a label of 255 characters.
    if (const ColumnSpec* shared = findIn(everyRowColumns(), name))
        return shared;
    return findIn(ownColumnsOf(table), name);
}

// Serves findColumn for a single name and textColumns for a walk through a table's whole list, in
// the order in which the map declares it. A caller that needs all the columns of a table must read
// everyRowColumns as well.
const std::vector<ColumnSpec>& ownColumnsOf(std::string_view table)
{
    // A reference is returned, so the empty answer needs storage that outlasts the call; a plain
    // local vector would be gone by the time the caller read it.
    static const Columns none;
    const auto& tables = ownColumns();
    const auto own = tables.find(table);
    return own == tables.end() ? none : own->second;
}

// The id and the tenant, the deletion mark, and the dates and authors that the server writes
// itself.
const std::vector<ColumnSpec>& everyRowColumns()
{
    using K = ColumnKind;
    // id and id_client are identifiers, for which any JSON integer passes, while the user ids are
    // held to 32 bits: 5000000000 is accepted as an "id" and refused as a "userid_create".
    // findColumn reads this list for every table, so a name added here is at once accepted in all
    // rows, carried ones included.
    static const Columns columns = joined({
        of(K::identifier, { "id", "id_client" }),
        of(K::whole, { "is_deleted", "userid_create", "userid_update" }),
        of(K::label, { "create_date", "update_date" }),
    });
    return columns;
}

// Selects the columns that textColumns lists. The test is on the kind alone, so it says that a
// value must be a JSON text, not that it has a length: lengthOf gives a limit for label, text,
// note and html but none for document.
bool isTextKind(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::label:
    case ColumnKind::text:
    case ColumnKind::note:
    case ColumnKind::html:
    case ColumnKind::document:
        return true;
    // wholeOrLabel ends here as well, since its value may be a number; "warranty" of product.item
    // is therefore not among the text columns. A new kind also counts as no text until it gets a
    // case of its own.
    default:
        return false;
    }
}

} // namespace testserver
