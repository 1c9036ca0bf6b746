/*
 * Builds the JSON object of starting values for a form page, and the logo text. build() writes the
 * day first, then the members for the record's kind, then its full name, and last the tenant's
 * company and default site. All the helpers write into the same object by key, so a later write
 * replaces an earlier one and the order of the calls decides which value stays.
 */
#include "presentation/widgets/record_tabs/forms/form_defaults.h"

#include "data/models/company.h"
#include "data/models/contact.h"
#include "data/models/item.h"
#include "data/models/reference_data.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace {

Json jsonOfText(const std::optional<QString>& text)
{
    // A missing value becomes JSON null, while a present but empty text stays an empty string.
    return text ? Json(toStdString(*text)) : Json(nullptr);
}

Json jsonOfText(const QString& text)
{
    return Json(toStdString(text));
}

// Street, postal code, city and province, one space between each, a missing part empty.
Json joinedAddress(const std::optional<QString>& street, const std::optional<QString>& postalCode,
    const std::optional<QString>& city, const std::optional<QString>& province)
{
    // Missing parts keep their separators: "12 rue A" and "Laval" without postal code or province
    // give two spaces between them and one at the end. With all four missing the result is three
    // spaces, not null.
    return jsonOfText(QStringList { street.value_or(QString()), postalCode.value_or(QString()),
        city.value_or(QString()), province.value_or(QString()) }
                          .join(u' '));
}

void addContact(Json& values, const Contact& contact)
{
    values["person.chartno"] = jsonOfText(contact.chartno);
    values["person.sex"] = jsonOfText(contact.sex);
    values["person.lastname"] = jsonOfText(contact.lastname);
    values["person.firstname"] = jsonOfText(contact.firstname);
    values["person.ddn"] = jsonOfText(contact.ddn);
    // The birth date goes out under two keys, so a page may use either name.
    values["person.birthday"] = jsonOfText(contact.ddn);
    values["person.phone"] = jsonOfText(contact.phone);
    values["person.email"] = jsonOfText(contact.email);
    values["person.street"] = jsonOfText(contact.street);
    values["person.postal_code"] = jsonOfText(contact.postalCode);
    values["person.city"] = jsonOfText(contact.city);
    values["person.province"] = jsonOfText(contact.province);
    values["person.country"] = jsonOfText(contact.country);
    values["person.address"]
        = joinedAddress(contact.street, contact.postalCode, contact.city, contact.province);
}

void addCompany(Json& values, const Company& company)
{
    // A company record fills the same person keys as a contact, so a page that asks for
    // person.phone or person.address gets a value for both kinds. Keys such as person.lastname are
    // not set at all here.
    values["person.phone"] = jsonOfText(company.phone);
    values["person.email"] = jsonOfText(company.email);
    values["person.street"] = jsonOfText(company.street);
    values["person.postal_code"] = jsonOfText(company.postalCode);
    values["person.city"] = jsonOfText(company.city);
    values["person.province"] = jsonOfText(company.province);
    values["person.country"] = jsonOfText(company.country);
    values["person.address"]
        = joinedAddress(company.street, company.postalCode, company.city, company.province);
    values["company.name"] = jsonOfText(company.name);
    // The id and, for an item, the price are written as numbers, or as null when absent, not as
    // text.
    values["company.id"] = company.id ? Json(*company.id) : Json(nullptr);
}

void addItem(Json& values, const Item& item)
{
    values["product.name"] = jsonOfText(item.name);
    values["product.ref"] = jsonOfText(item.ref);
    values["product.id"] = item.id ? Json(*item.id) : Json(nullptr);
    values["product.price"] = item.priceUnitSell ? Json(*item.priceUnitSell) : Json(nullptr);
    values["product.description"] = jsonOfText(item.description);
}

void addTenantCompany(Json& values, const Company& company)
{
    // Replaces the name that addCompany() may have written. A tenant company without a name gives
    // an empty string here, where the other fields give null.
    values["company.name"] = jsonOfText(company.name.value_or(QString()));
    values["company.phone"] = jsonOfText(company.phone);
    values["company.email"] = jsonOfText(company.email);
    values["company.fax"] = jsonOfText(company.fax);
    values["company.street"] = jsonOfText(company.street);
    values["company.postal_code"] = jsonOfText(company.postalCode);
    values["company.city"] = jsonOfText(company.city);
    values["company.province"] = jsonOfText(company.province);
    values["company.country"] = jsonOfText(company.country);
    values["company.address"]
        = joinedAddress(company.street, company.postalCode, company.city, company.province);
}

void addSite(Json& values, const Site& site)
{
    // The site's name is written under three keys; unlike the companies, a site gets no joined
    // address.
    values["site.name"] = jsonOfText(site.name);
    values["site.key"] = jsonOfText(site.name);
    values["site.name_resource_associed"] = jsonOfText(site.name);
    values["site.phone"] = jsonOfText(site.phone);
    values["site.email"] = jsonOfText(site.email);
    values["site.fax"] = jsonOfText(site.fax);
    values["site.street"] = jsonOfText(site.street);
    values["site.postal_code"] = jsonOfText(site.postalCode);
    values["site.city"] = jsonOfText(site.city);
    values["site.province"] = jsonOfText(site.province);
    values["site.country"] = jsonOfText(site.country);
}

const Site* defaultSite(const ReferenceData& reference)
{
    // The first site flagged 1 wins, and a missing flag counts as 0: with flags missing, 1, 1 the
    // second site is returned. The pointer refers into the reference's own list, so it must not
    // outlive that list.
    for (const Site& site : reference.lstSites) {
        if (site.isDefault.value_or(0) == 1)
            return &site;
    }
    return nullptr;
}

} // namespace

Json FormDefaults::build(
    const MotherObject& record, const ReferenceData* reference, const QString& today)
{
    Json values = Json::object();
    values["today"] = jsonOfText(today);
    values["today_1"] = jsonOfText(today);
    values["today_2"] = jsonOfText(today);
    // At most one branch runs. A record of another kind adds no members of its own but still gets
    // the day and the full name.
    if (const auto* contact = dynamic_cast<const Contact*>(&record))
        addContact(values, *contact);
    else if (const auto* company = dynamic_cast<const Company*>(&record))
        addCompany(values, *company);
    else if (const auto* item = dynamic_cast<const Item*>(&record))
        addItem(values, *item);
    // Written for every kind of record, so for an item too these hold its full name.
    values["person.name"] = jsonOfText(record.getFullname());
    values["person.allname"] = jsonOfText(record.getFullname());
    // Without reference data the values from the record are still returned.
    if (!reference)
        return values;
    // Must come after the record's members, so that for a company record the tenant's name is the
    // one left in company.name.
    if (reference->company)
        addTenantCompany(values, *reference->company);
    // Without a default site the page simply has no site values.
    if (const Site* site = defaultSite(*reference))
        addSite(values, *site);
    return values;
}

QString FormDefaults::logo(const ReferenceData* reference)
{
    if (!reference || !reference->company || !reference->company->bytePhotos)
        return {};
    // Base64 is pure ASCII, so the Latin-1 conversion loses nothing.
    return QString::fromLatin1(reference->company->bytePhotos->toBase64());
}
