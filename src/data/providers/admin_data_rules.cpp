/*
 * Decides which reference rows, categories, sites and rooms the data screens list, which controls
 * are free, and what is sent on saving. The functions keep no state between calls: lists and the
 * edited row come in as arguments, and new lists or JSON maps go out. A missing deletion flag
 * counts as deleted throughout, and a missing id reads as 0. For the rooms, offeredSites() filters
 * the sites, selectedSiteId() picks one of them, and listedRooms() takes both results.
 */
#include "data/providers/admin_data_rules.h"

#include "data/providers/admin_frame_rules.h"

#include <QSet>

#include <nlohmann/json.hpp>

namespace {
// `isNew` depends on whether there is an edited row, not on its id: an existing row without an id
// is sent with id 0 but without create_date.
void addReferenceSaveTail(Json& map, bool isNew, int userId, const QDateTime& now)
{
    const std::string moment = AdminFrameRules::nowText(now).toStdString();
    map["is_deleted"] = 0;
    map["userid_create"] = userId;
    map["update_date"] = moment;
    if (isNew)
        map["create_date"] = moment;
}

// A missing id is sent as null, which stays distinct from an id of 0.
Json optionalIdJson(const std::optional<int>& id)
{
    return id ? Json(*id) : Json(nullptr);
}
} // namespace

namespace AdminDataRules {

const NamedReferenceItem& named(const NamedRow& row)
{
    // The explicit return type gives each alternative the same base reference, as std::visit needs
    // one common result type, and avoids copying the row. The reference is valid only while `row`
    // lives.
    return std::visit([](const auto& item) -> const NamedReferenceItem& { return item; }, row);
}

const QStringList& resourceCodes()
{
    static const QStringList codes { QStringLiteral("person"), QStringLiteral("company"),
        QStringLiteral("product"), QStringLiteral("rdv"), QStringLiteral("reminder"),
        QStringLiteral("case"), QStringLiteral("document"), QStringLiteral("form"),
        QStringLiteral("site"), QStringLiteral("local"), QStringLiteral("account"),
        QStringLiteral("ex_person"), QStringLiteral("ex_company"), QStringLiteral("ex_product") };
    return codes;
}

QString tableWord(const QString& table)
{
    // Keeps what follows the first dot: "agenda.day" gives "DAY", and a name without a dot gives
    // an empty text.
    return table.section(QLatin1Char('.'), 1).toUpper();
}

bool isDeletedReference(const std::optional<int>& flag)
{
    return flag.value_or(1) != 0;
}

bool isListed(const ReferenceItem& row, int tenant, bool showGlobal, bool showDeleted)
{
    // Tested before the tenant, so a deleted global row needs both switches on.
    if (isDeletedReference(row.isDeleted) && !showDeleted)
        return false;
    // Rows of client 0 are the global ones and depend on `showGlobal` alone, whatever the tenant.
    if (row.idClient == 0)
        return showGlobal;
    return row.idClient == tenant;
}

QString heading(const QString& title, const QString& code)
{
    return title + QStringLiteral(" : ") + code.toUpper();
}

bool aliasEditable(const NamedReferenceItem* row)
{
    // An alias can be typed for a new row or one that has none yet; once stored, it is locked.
    return !row || row->alias.value_or(QString()).isEmpty();
}

Json namedSaveMap(const NamedReferenceItem* row, const NamedFields& fields, const QString& resource,
    int tenant, int userId, const QDateTime& now)
{
    Json map = Json::object();
    map["id"] = row ? row->id.value_or(0) : 0;
    map["id_client"] = tenant;
    map["resource"] = resource.toStdString();
    map["name_fr"] = fields.nameFr.toStdString();
    map["name_en"] = fields.nameEn.toStdString();
    map["name_es"] = fields.nameEs.toStdString();
    map["alias"] = fields.alias.toStdString();
    map["color"] = fields.color.toStdString();
    addReferenceSaveTail(map, !row, userId, now);
    return map;
}

QList<Category> parentCandidates(
    const QList<Category>& all, const QString& resource, std::optional<int> editedId)
{
    // The edited category and everything below it, found by walking down the tree.
    QSet<int> excluded;
    if (editedId) {
        excluded.insert(*editedId);
        // The list may name a child before its parent, so passes repeat until one adds nothing.
        // Editing 1 with 3 (parent 2) listed before 2 (parent 1), the first pass adds 2, the
        // second adds 3 and the third ends the loop. An id is added at most once, so even a cycle
        // of parents ends.
        bool grew = true;
        while (grew) {
            grew = false;
            // Walks all categories, including deleted ones and other resources, so that a
            // descendant below a deleted category is still excluded. Offering one as parent would
            // close a loop in the tree.
            for (const Category& category : all) {
                const int id = category.id.value_or(0);
                if (!excluded.contains(id) && excluded.contains(category.idParent)) {
                    excluded.insert(id);
                    grew = true;
                }
            }
        }
    }
    QList<Category> candidates;
    for (const Category& category : all) {
        if (category.resource.value_or(QString()) != resource || category.isDeleted.value_or(1) != 0
            || excluded.contains(category.id.value_or(0)))
            continue;
        candidates.append(category);
    }
    return candidates;
}

Json categorySaveMap(const std::optional<Category>& row, const CategoryFields& fields,
    const QString& resource, int tenant, int userId, const QDateTime& now)
{
    Json map = Json::object();
    map["id"] = row ? row->id.value_or(0) : 0;
    map["id_client"] = tenant;
    map["resource"] = resource.toStdString();
    map["name"] = fields.name.toStdString();
    map["alias"] = fields.alias.toStdString();
    map["description"] = fields.description.toStdString();
    map["id_parent"] = fields.idParent;
    map["color"] = fields.color.toStdString();
    // JSON text cannot carry raw bytes, hence base64. No picture and an empty picture both send
    // null.
    map["byte_photos"] = fields.picture && !fields.picture->isEmpty()
        ? Json(fields.picture->toBase64().toStdString())
        : Json(nullptr);
    addReferenceSaveTail(map, !row, userId, now);
    return map;
}

bool defaultSwitchFree(const QList<Site>& sites, const std::optional<Site>& edited)
{
    // The site holding the default keeps its switch free, so that the default can be given up
    // there.
    if (edited && edited->isDefault.value_or(0) == 1)
        return true;
    const int editedId = edited ? edited->id.value_or(0) : 0;
    for (const Site& site : sites) {
        // The edited site does not count against itself. A new site skips the id test, as its
        // fallback id 0 would match a listed site without an id.
        if (site.isDefault.value_or(0) == 1 && (!edited || site.id.value_or(0) != editedId))
            return false;
    }
    return true;
}

Json siteSaveMap(const std::optional<Site>& row, const SiteFields& fields, int tenant, int userId,
    const QDateTime& now)
{
    Json map = Json::object();
    map["id"] = row ? row->id.value_or(0) : 0;
    map["id_client"] = tenant;
    map["name"] = fields.name.toStdString();
    map["street"] = fields.street.toStdString();
    map["city"] = fields.city.toStdString();
    map["province"] = fields.province.toStdString();
    map["postal_code"] = fields.postalCode.toStdString();
    map["country"] = fields.country.toStdString();
    map["phone"] = fields.phone.toStdString();
    map["fax"] = fields.fax.toStdString();
    map["id_type"] = optionalIdJson(fields.idType);
    map["is_rdv"] = fields.isRdv ? 1 : 0;
    map["is_default"] = fields.isDefault ? 1 : 0;
    map["color"] = fields.color.toStdString();
    addReferenceSaveTail(map, !row, userId, now);
    return map;
}

int wholeNumberOr(const QString& text, int fallback)
{
    // The flag tells a typed 0 from text that cannot be read: " 12 " gives 12 and "0" gives 0,
    // while an empty text, "3.5" or a number too large for an int gives the fallback.
    bool read = false;
    const int number = text.trimmed().toInt(&read);
    return read ? number : fallback;
}

Json localSaveMap(const std::optional<Local>& row, int siteId, const LocalFields& fields,
    int tenant, int userId, const QDateTime& now)
{
    Json map = Json::object();
    map["id"] = row ? row->id.value_or(0) : 0;
    map["id_client"] = tenant;
    map["id_site"] = siteId;
    map["id_type"] = optionalIdJson(fields.idType);
    map["name"] = fields.name.toStdString();
    // An unreadable capacity is sent as 1 and an unreadable threshold as 0.
    map["max_quantity"] = wholeNumberOr(fields.capacity, 1);
    map["alert_quantity"] = wholeNumberOr(fields.alertThreshold, 0);
    map["note"] = fields.note.toStdString();
    map["color"] = fields.color.toStdString();
    map["is_rdv"] = fields.isRdv ? 1 : 0;
    addReferenceSaveTail(map, !row, userId, now);
    return map;
}

QList<Site> offeredSites(const QList<Site>& sites)
{
    QList<Site> offered;
    for (const Site& site : sites) {
        if (site.isDeleted.value_or(1) == 0)
            offered.append(site);
    }
    return offered;
}

std::optional<int> selectedSiteId(const QList<Site>& offered, std::optional<int> stored)
{
    // The stored choice wins without a look at `offered`; if its site is not there, listedRooms()
    // finds no room.
    if (stored)
        return stored;
    if (offered.isEmpty())
        return std::nullopt;
    return offered.first().id.value_or(0);
}

QList<Local> listedRooms(
    const QList<Site>& offered, std::optional<int> siteId, int tenant, bool showDeleted)
{
    QList<Local> rooms;
    for (const Site& site : offered) {
        // Without a chosen site no room is listed.
        if (!siteId || site.id.value_or(0) != *siteId)
            continue;
        for (const Local& room : site.lstLocals) {
            // Unlike isListed(), there is no switch for global rows here: the room's client must
            // equal the tenant.
            if (room.idClient != tenant)
                continue;
            if (isDeletedReference(room.isDeleted) && !showDeleted)
                continue;
            rooms.append(room);
        }
    }
    // Compares by character code, so "Zone" comes before "annexe" and unnamed rooms come first.
    // The stable sort keeps rooms of the same name in their received order.
    std::stable_sort(rooms.begin(), rooms.end(), [](const Local& left, const Local& right) {
        return QString::compare(
                   left.name.value_or(QString()), right.name.value_or(QString()), Qt::CaseSensitive)
            < 0;
    });
    return rooms;
}

} // namespace AdminDataRules
