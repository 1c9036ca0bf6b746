/*
 * Turns search results into rows of three texts. SearchRowCells::text finds the record's real type
 * and hands it to the cell function for that type, while headings names the columns from the
 * SearchType. The two share only the column numbers, so a column moved in one must be moved in the
 * other.
 */
#include "presentation/widgets/shared/search_row_cells.h"

#include "data/models/company.h"
#include "data/models/contact.h"
#include "data/models/decimal_text.h"
#include "data/models/item.h"
#include "data/providers/reference_data_notifier.h"

namespace {
// Stands for a company's or an item's missing name; a missing email or phone is left empty
// instead.
const QString notApplicable = QStringLiteral("S/O");

QString roomOf(const Contact& contact, const ReferenceDataNotifier* referenceData)
{
    // The contact's own text wins; the reference data is asked only when that text is missing or
    // empty.
    if (contact.local && !contact.local->isEmpty())
        return *contact.local;
    // A missing id counts as 0 and stops here, which makes the dereference below valid.
    if (contact.idLocal.value_or(0) <= 0 || !referenceData)
        return QString();
    const std::optional<Local> room = referenceData->getLocalById(*contact.idLocal);
    return room ? room->name.value_or(QString()) : QString();
}

QString contactCell(const Contact& contact, int column, const ReferenceDataNotifier* referenceData)
{
    switch (column) {
    case 0:
        return contact.getFullname();
    case 1:
        return roomOf(contact, referenceData);
    default:
        return contact.phone.value_or(QString());
    }
}

QString companyCell(const Company& company, int column)
{
    switch (column) {
    case 0:
        return company.name.value_or(notApplicable);
    case 1:
        return company.email.value_or(QString());
    default:
        return company.phone.value_or(QString());
    }
}

QString itemCell(const Item& item, int column)
{
    switch (column) {
    case 0:
        return item.name.value_or(notApplicable);
    case 1:
        return SearchRowCells::priceText(item.priceUnitSell);
    default:
        // The space is added whatever is missing: 2 and "ans" read "2 ans", and a unit alone keeps
        // the space before it.
        return (item.warranty ? QString::number(*item.warranty) : QString()) + QLatin1Char(' ')
            + item.warrantyUnit.value_or(QString());
    }
}
} // namespace

QStringList SearchRowCells::headings(SearchType type)
{
    switch (type) {
    case SearchType::client:
        return { QStringLiteral("Nom"), QStringLiteral("Localité"), QStringLiteral("Téléphone") };
    case SearchType::company:
        return { QStringLiteral("Nom"), QStringLiteral("Email"), QStringLiteral("Téléphone") };
    case SearchType::product:
        return { QStringLiteral("Nom"), QStringLiteral("Prix"), QStringLiteral("Garantie") };
    }
    return {};
}

QString SearchRowCells::text(
    const Entity& record, int column, const ReferenceDataNotifier* referenceData)
{
    // On a pointer, dynamic_cast gives null for another type, so the tests simply go on to the
    // next.
    if (const auto* contact = dynamic_cast<const Contact*>(&record))
        return contactCell(*contact, column, referenceData);
    if (const auto* company = dynamic_cast<const Company*>(&record))
        return companyCell(*company, column);
    if (const auto* item = dynamic_cast<const Item*>(&record))
        return itemCell(*item, column);
    // Records of other types show their name in the first column and "S/O" in the rest.
    return column == 0 ? record.getFullname() : notApplicable;
}

QString SearchRowCells::priceText(const std::optional<double>& price)
{
    return price ? decimalText(*price) : QStringLiteral("0.00");
}
