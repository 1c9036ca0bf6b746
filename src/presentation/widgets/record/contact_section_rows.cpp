/*
 * Turns a contact's sub-record lists into display rows. Each public method hands rowsOf a list,
 * its server table and a lambda that writes the texts; rowsOf filters, lets rowOf set the inactive
 * mark and bind the actions, then runs the lambda, which may override what rowOf set. An absent
 * list stays absent, which differs from an empty one. Nothing is kept between calls: the rows
 * carry copies of what their actions need.
 */
#include "presentation/widgets/record/contact_section_rows.h"

#include "config/themes/record_palette.h"
#include "data/models/contact.h"
#include "data/providers/reference_data_notifier.h"
#include "utils/helper.h"

namespace {
QString orEmpty(const std::optional<QString>& text)
{
    return text.value_or(QString());
}

// A row of `record` with its toggle bound to a copy of the record (the row outlives the
// contact it was built from).
template<typename T>
SubRecordRowData rowOf(
    const T& record, const QString& table, const ContactSectionRows::Actions& actions)
{
    SubRecordRowData row;
    row.inactive = record.isDeleted != 0;
    // An empty `toggle` leaves the row without that action. The lambda copies the function and the
    // table name too, since `actions` is only a reference.
    if (const ContactSectionRows::Toggle& toggle = actions.toggle)
        row.onToggle = [toggle, record, table] { toggle(record, table); };
    // The copy keeps the type T, so a handler that takes a MotherObject still receives the whole
    // sub-record rather than its base part.
    if (const ContactSectionRows::Edit& edit = actions.edit)
        row.onEdit = [edit, record] { edit(record); };
    return row;
}

// `keep` is asked before a row is built; without it, all records stay. `fill` runs last and has
// the final word on the row's fields.
template<typename T, typename Fill>
std::optional<QList<SubRecordRowData>> rowsOf(const std::optional<QList<T>>& records,
    const QString& table, const ContactSectionRows::Actions& actions, Fill fill,
    std::function<bool(const T&)> keep = {})
{
    if (!records)
        return std::nullopt;
    QList<SubRecordRowData> rows;
    rows.reserve(records->size());
    for (const T& record : *records) {
        if (keep && !keep(record))
            continue;
        SubRecordRowData row = rowOf(record, table, actions);
        fill(record, row);
        rows.append(std::move(row));
    }
    return rows;
}

// The name of an extra-information type in the interface language.
QString typeName(const Type& type)
{
    // Falls back step by step: the language's own name, the French one, then `name`. In Spanish
    // with an empty nameEs and a nameFr of "Poids", the result is "Poids". French has no branch of
    // its own, as nameFr is the first fallback.
    const QString language = Helper::language();
    std::optional<QString> name;
    if (language == QLatin1String("en"))
        name = type.nameEn;
    else if (language == QLatin1String("es"))
        name = type.nameEs;
    if (!name || name->isEmpty())
        name = type.nameFr;
    if (!name || name->isEmpty())
        name = type.name;
    return name.value_or(QString());
}
} // namespace

std::optional<QList<SubRecordRowData>> ContactSectionRows::productLines(
    const Contact& contact, bool showAll, const Actions& actions)
{
    // Declared as a std::function because rowsOf deduces T from this parameter as well; a bare
    // lambda would not compile there.
    const std::function<bool(const ItemResource&)> favourites
        = [showAll](const ItemResource& line) { return showAll || line.tickler == 1; };
    return rowsOf(
        contact.lstItemResource, QStringLiteral("product.item_resource"), actions,
        [](const ItemResource& line, SubRecordRowData& row) {
            // Replaces the mark set by rowOf: only the value 1 makes a product line inactive, so
            // an absent one leaves it active.
            row.inactive = line.isDeleted == 1;
            row.leadingStar = line.tickler == 1;
            row.title = orEmpty(line.category) + QStringLiteral(" - ") + orEmpty(line.itemName);
            row.subtitle = QStringLiteral("Qté: ") + QString::number(line.quantity.value_or(0))
                + QLatin1Char(' ');
            if (line.company)
                row.subtitle += QLatin1Char('(') + *line.company + QLatin1Char(')');
            // Two decimals in all cases: 12.5 shows as "12.50$" and an absent total as "0.00$".
            row.trailing = QString::number(line.total.value_or(0.0), 'f', 2) + QLatin1Char('$');
        },
        favourites);
}

std::optional<QList<SubRecordRowData>> ContactSectionRows::extraInfos(
    const Contact& contact, const ReferenceDataNotifier* referenceData, const Actions& actions)
{
    // Without a notifier, or while it holds no bundle, titles stay at the translated description.
    const std::optional<ReferenceData> bundle
        = referenceData ? referenceData->state().bundle : std::nullopt;
    return rowsOf(contact.lstExtraInfo, QStringLiteral("public.extra_info"), actions,
        [&bundle](const ExtraInfo& info, SubRecordRowData& row) {
            row.title = Helper::getTraduction(orEmpty(info.description));
            if (bundle && info.description) {
                for (const Type& type : bundle->lstTypes) {
                    // The first type of resource "ex_person" whose alias equals the description
                    // names the row; if that type yields no name, the raw description is shown
                    // instead of its translation.
                    if (type.resource == QLatin1String("ex_person")
                        && type.alias == info.description) {
                        const QString name = typeName(type);
                        row.title = name.isEmpty() ? *info.description : name;
                        break;
                    }
                }
            }
            row.subtitle = orEmpty(info.value);
            if (info.date)
                row.subtitle += QStringLiteral(" (") + Helper::getStringFromDatetime(info.date)
                    + QLatin1Char(')');
            if (info.note)
                row.trailing = *info.note;
        });
}

std::optional<QList<SubRecordRowData>> ContactSectionRows::communications(
    const Contact& contact, const Actions& actions)
{
    return rowsOf(contact.lstCommunication, QStringLiteral("person.communication"), actions,
        [](const Communication& communication, SubRecordRowData& row) {
            row.title = orEmpty(communication.value);
            row.subtitle = orEmpty(communication.note) + QStringLiteral(" (")
                + Helper::getTraduction(orEmpty(communication.key)) + QLatin1Char(')');
        });
}

std::optional<QList<SubRecordRowData>> ContactSectionRows::addresses(
    const Contact& contact, const Actions& actions)
{
    return rowsOf(contact.lstAddress, QStringLiteral("location.address"), actions,
        [](const Address& address, SubRecordRowData& row) {
            row.title = orEmpty(address.street) + QStringLiteral(", ") + orEmpty(address.city);
            row.subtitle
                = orEmpty(address.postalCode) + QLatin1Char(' ') + orEmpty(address.province);
            if (address.note)
                row.trailing = *address.note;
        });
}

std::optional<QList<SubRecordRowData>> ContactSectionRows::relations(
    const Contact& contact, const Actions& actions)
{
    const std::optional<int> shownId = contact.id;
    return rowsOf(contact.lstRelation, QStringLiteral("person.relation"), actions,
        [shownId](const Relation& relation, SubRecordRowData& row) {
            // A relation has two ends, A and B, and the row names the one that is not shown. For
            // contact 7, A = 7 gives contactbName, while A = 9 gives contactaName.
            const std::optional<QString>& other
                = relation.idContactA == shownId ? relation.contactbName : relation.contactaName;
            row.title = other.value_or(QStringLiteral("Inconnu"));
            row.subtitle = relation.relation.value_or(QStringLiteral("Relation"));
            // An absent authorisation counts as refused, so the dot is green only for an explicit
            // 1.
            const bool shared = relation.autorized.value_or(0) == 1;
            row.leading
                = SubRecordRowData::Dot { shared ? RecordPalette::green() : RecordPalette::red(),
                      shared ? QStringLiteral("Partage d'information autorisé")
                             : QStringLiteral("Partage d'information non autorisé") };
            if (relation.phone)
                row.trailing = *relation.phone;
            else if (relation.email)
                row.trailing = *relation.email;
        });
}

std::optional<QList<SubRecordRowData>> ContactSectionRows::companies(
    const Contact& contact, const Actions& actions)
{
    return rowsOf(contact.lstContactCompany, QStringLiteral("person.contact_company"), actions,
        [](const ContactCompany& link, SubRecordRowData& row) {
            row.title = link.companyName.value_or(QStringLiteral("Compagnie"));
            row.subtitle = orEmpty(link.function);
        });
}
