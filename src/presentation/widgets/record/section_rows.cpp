/*
 * Turns the sub-record lists of a record into the row data that the cards show. Each list builder
 * passes its list to rowsOf() with a table name and a lambda for the texts; rowOf() has by then
 * set the inactive flag and the actions. Style carries the differences between contact, company
 * and product cards. The text lambdas run before rowsOf() returns, which is why they may capture
 * the caller's arguments by reference.
 */
#include "presentation/widgets/record/section_rows.h"

#include "config/themes/fixed_palette.h"
#include "data/models/contact.h"
#include "data/providers/reference_data_notifier.h"
#include "presentation/widgets/record/type_choices.h"
#include "utils/helper.h"

namespace {
QString rowOrEmpty(const std::optional<QString>& text)
{
    return text.value_or(QString());
}

// A row of `record` with its toggle bound to a copy of the record (the row outlives the
// contact it was built from).
template<typename T>
SubRecordRowData rowOf(
    const T& record, const QString& table, const SectionRows::Actions& actions, bool textsInert)
{
    SubRecordRowData row;
    row.inactive = record.isDeleted != 0;
    row.textsInert = textsInert;
    // The function is copied along with the record, because `actions` is only a reference and the
    // row calls it later. When no function is given, onToggle is left untouched.
    if (const SectionRows::Toggle& toggle = actions.toggle)
        row.onToggle = [toggle, record, table] { toggle(record, table); };
    if (const SectionRows::Edit& edit = actions.edit)
        row.onEdit = [edit, record] { edit(record); };
    return row;
}

// For each record kept, rowOf() runs first and `fill` second, so `fill` can override a value, as
// productLines() does with `inactive`. An empty `keep` lets every record through. An absent list
// stays absent, while a list whose records are all filtered out comes back present but empty.
template<typename T, typename Fill>
std::optional<QList<SubRecordRowData>> rowsOf(const std::optional<QList<T>>& records,
    const QString& table, const SectionRows::Actions& actions, Fill fill,
    std::function<bool(const T&)> keep = {}, bool textsInert = false)
{
    if (!records)
        return std::nullopt;
    QList<SubRecordRowData> rows;
    rows.reserve(records->size());
    for (const T& record : *records) {
        if (keep && !keep(record))
            continue;
        SubRecordRowData row = rowOf(record, table, actions, textsInert);
        fill(record, row);
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace

// Names the resource under which extraInfoTitle() looks for types; the other settings keep the
// defaults of Style.
SectionRows::Style SectionRows::Style::ofContact()
{
    Style style;
    style.infoTypeResource = QStringLiteral("ex_person");
    return style;
}

// With InfoTitle::translated, extraInfoTitle() returns before it reaches the type list, so no
// infoTypeResource is needed here.
SectionRows::Style SectionRows::Style::ofCompany()
{
    Style style;
    style.productLineTotals = false;
    style.trailingNotes = false;
    style.translatedKinds = false;
    style.infoTitle = InfoTitle::translated;
    style.textsInert = true;
    return style;
}

// Built on ofCompany(), so a change made there reaches products too; only the title of the extra
// information differs.
SectionRows::Style SectionRows::Style::ofProduct()
{
    Style style = ofCompany();
    style.infoTitle = InfoTitle::stored;
    return style;
}

std::optional<QList<SubRecordRowData>> SectionRows::productLines(
    const Entity& record, bool showAll, const Style& style, const Actions& actions)
{
    // Without showAll, only lines whose tickler is 1 pass, the same test that gives a row its
    // star.
    const std::function<bool(const ItemResource&)> favourites
        = [showAll](const ItemResource& line) { return showAll || line.tickler == 1; };
    return rowsOf(
        record.lstItemResource, QStringLiteral("product.item_resource"), actions,
        [&style](const ItemResource& line, SubRecordRowData& row) {
            // Replaces the flag set by rowOf(): here only 1 makes a line inactive, whereas rowOf()
            // takes any value other than 0.
            row.inactive = line.isDeleted == 1;
            row.leadingStar = line.tickler == 1;
            row.title
                = rowOrEmpty(line.category) + QStringLiteral(" - ") + rowOrEmpty(line.itemName);
            row.subtitle = QStringLiteral("Qté: ") + QString::number(line.quantity.value_or(0));
            // Styles without totals stop here, with neither company nor amount. Otherwise a
            // quantity of 3 and a total of 12.5 give "Qté: 3 " followed by the company in
            // brackets, and "12.50$" at the end of the row; an absent total shows as "0.00$".
            if (!style.productLineTotals)
                return;
            row.subtitle += QLatin1Char(' ');
            if (line.company)
                row.subtitle += QLatin1Char('(') + *line.company + QLatin1Char(')');
            row.trailing = QString::number(line.total.value_or(0.0), 'f', 2) + QLatin1Char('$');
        },
        favourites, style.textsInert);
}

// Picks the title in one of three ways: the stored description, or "Info" when there is none; its
// translation; or the name of the matching type in the reference data. The last one falls back on
// the translation when the bundle or the description is absent or no type matches.
QString SectionRows::extraInfoTitle(const ExtraInfo& info, const Style& style,
    const std::optional<ReferenceData>& bundle, const QString& language)
{
    using T = SectionRows::InfoTitle;
    if (style.infoTitle == T::stored)
        return info.description.value_or(QStringLiteral("Info"));
    const QString translated = Helper::getTraductionIn(rowOrEmpty(info.description), language);
    if (style.infoTitle == T::translated || !bundle || !info.description)
        return translated;
    for (const Type& type : bundle->lstTypes) {
        // The alias alone is not enough: the resource must match too, so a type of another
        // resource with the same alias is passed over. The first match ends the search, and if it
        // has no name in this language the raw description is shown, not the translation.
        if (type.resource == style.infoTypeResource && type.alias == info.description) {
            const QString name = TypeChoices::nameOf(type, language);
            return name.isEmpty() ? *info.description : name;
        }
    }
    return translated;
}

std::optional<QList<SubRecordRowData>> SectionRows::extraInfos(const Entity& record,
    const ReferenceDataNotifier* referenceData, const Style& style, const Actions& actions,
    const QString& language)
{
    // Without a notifier, or while its state holds no bundle, this is empty and extraInfoTitle()
    // does without the type names.
    const std::optional<ReferenceData> bundle
        = referenceData ? referenceData->state().bundle : std::nullopt;
    return rowsOf(
        record.lstExtraInfo, QStringLiteral("public.extra_info"), actions,
        [&bundle, &style, &language](const ExtraInfo& info, SubRecordRowData& row) {
            row.title = extraInfoTitle(info, style, bundle, language);
            row.subtitle = rowOrEmpty(info.value);
            // The date follows the value in brackets; without a date the subtitle is the value
            // alone.
            if (info.date)
                row.subtitle += QStringLiteral(" (") + Helper::getStringFromDatetime(info.date)
                    + QLatin1Char(')');
            if (info.note && style.trailingNotes)
                row.trailing = *info.note;
        },
        {}, style.textsInert);
}

std::optional<QList<SubRecordRowData>> SectionRows::communications(
    const Entity& record, const Style& style, const Actions& actions, const QString& language)
{
    return rowsOf(
        record.lstCommunication, QStringLiteral("person.communication"), actions,
        [&style, &language](const Communication& communication, SubRecordRowData& row) {
            const QString kind = rowOrEmpty(communication.key);
            row.title = rowOrEmpty(communication.value);
            // The note comes first and the kind in brackets: note "bureau" with kind "email", left
            // untranslated, gives "bureau (email)".
            row.subtitle = rowOrEmpty(communication.note) + QStringLiteral(" (")
                + (style.translatedKinds ? Helper::getTraductionIn(kind, language) : kind)
                + QLatin1Char(')');
        },
        {}, style.textsInert);
}

std::optional<QList<SubRecordRowData>> SectionRows::addresses(
    const Entity& record, const Style& style, const Actions& actions)
{
    return rowsOf(
        record.lstAddress, QStringLiteral("location.address"), actions,
        [&style](const Address& address, SubRecordRowData& row) {
            // An absent part reads as empty but the separator stays: a street without a city ends
            // with ", ".
            row.title
                = rowOrEmpty(address.street) + QStringLiteral(", ") + rowOrEmpty(address.city);
            row.subtitle
                = rowOrEmpty(address.postalCode) + QLatin1Char(' ') + rowOrEmpty(address.province);
            // The note needs both to be present and to be allowed by the style; ofCompany() and
            // ofProduct() turn it off.
            if (address.note && style.trailingNotes)
                row.trailing = *address.note;
        },
        {}, style.textsInert);
}

std::optional<QList<SubRecordRowData>> SectionRows::relations(
    const Contact& contact, const Actions& actions)
{
    const std::optional<int> shownId = contact.id;
    return rowsOf(contact.lstRelation, QStringLiteral("person.relation"), actions,
        [shownId](const Relation& relation, SubRecordRowData& row) {
            // Shows the party that is not the contact on display: for contact 7, a relation with A
            // = 7 and B = 12 shows B's name, and one with A = 12 and B = 7 shows A's.
            // RelationDialog::_isSideB() chooses the side by the same test.
            const std::optional<QString>& other
                = relation.idContactA == shownId ? relation.contactbName : relation.contactaName;
            row.title = other.value_or(QStringLiteral("Inconnu"));
            row.subtitle = relation.relation.value_or(QStringLiteral("Relation"));
            // Only 1 means consent; an absent value gives the red dot, as it leaves the box
            // unticked in RelationDialog.
            const bool shared = relation.autorized.value_or(0) == 1;
            row.leading
                = SubRecordRowData::Dot { shared ? FixedPalette::green() : FixedPalette::red(),
                      shared ? QStringLiteral("Partage d'information autorisé")
                             : QStringLiteral("Partage d'information non autorisé") };
            // The row has one trailing text, so the e-mail takes it only when the phone is absent.
            if (relation.phone)
                row.trailing = *relation.phone;
            else if (relation.email)
                row.trailing = *relation.email;
        });
}

std::optional<QList<SubRecordRowData>> SectionRows::companies(
    const Contact& contact, const Actions& actions)
{
    // No filter and no inert flag are passed, so every link gets a row and its texts stay active,
    // as for relations.
    return rowsOf(contact.lstContactCompany, QStringLiteral("person.contact_company"), actions,
        [](const ContactCompany& link, SubRecordRowData& row) {
            row.title = link.companyName.value_or(QStringLiteral("Compagnie"));
            row.subtitle = rowOrEmpty(link.function);
        });
}
