#pragma once

#include "data/models/category.h"
#include "data/models/json.h"
#include "data/models/local.h"
#include "data/models/named_reference_item.h"
#include "data/models/site.h"
#include "data/models/status.h"
#include "data/models/type.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

#include <optional>
#include <variant>

// The rules of the reference data screen (types, statuses, categories, sites and rooms), as
// plain functions.
namespace AdminDataRules {

// A row of the tabs "Types" and "Statuts": both kinds are read through one interface.
using NamedRow = std::variant<Type, Status>;
const NamedReferenceItem& named(const NamedRow& row);

// The kinds of record that types, statuses and categories classify, in the selector's order.
const QStringList& resourceCodes();

// The word that names a table's rows in messages: the part after the point, in capitals
// ("public.type" gives TYPE).
QString tableWord(const QString& table);

// A reference row counts as deleted unless its flag is present and 0.
bool isDeletedReference(const std::optional<int>& flag);

// Whether a row is listed: deleted ones only with "Supprimés"; shared system rows (tenant 0)
// only with "Génériques"; any other row only when it is the tenant's own.
bool isListed(const ReferenceItem& row, int tenant, bool showGlobal, bool showDeleted);

// The rows whose `resource` is `code`, in their order.
template<typename T> QList<T> ofResource(const QList<T>& rows, const QString& code)
{
    QList<T> kept;
    for (const T& row : rows) {
        if (row.resource.value_or(QString()) == code)
            kept.append(row);
    }
    return kept;
}

// The rows that are listed, sorted by their name (a missing one as empty) by character codes.
template<typename T>
QList<T> listedRows(const QList<T>& rows, int tenant, bool showGlobal, bool showDeleted)
{
    QList<T> kept;
    for (const T& row : rows) {
        if (isListed(row, tenant, showGlobal, showDeleted))
            kept.append(row);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const T& left, const T& right) {
        return QString::compare(
                   left.name.value_or(QString()), right.name.value_or(QString()), Qt::CaseSensitive)
            < 0;
    });
    return kept;
}

// "TYPES : PERSON": the title, " : " and the code in capitals.
QString heading(const QString& title, const QString& code);

// The alias of a type or status is typed once: editable for a new row (null) and a row
// without one.
bool aliasEditable(const NamedReferenceItem* row);

// What the type and status editor holds when "Enregistrer" is pressed.
struct NamedFields
{
    QString nameFr;
    QString nameEn;
    QString nameEs;
    QString alias;
    QString color;
};
Json namedSaveMap(const NamedReferenceItem* row, const NamedFields& fields, const QString& resource,
    int tenant, int userId, const QDateTime& now);

// The parents a category may take: the categories of `resource` that are not deleted, in their
// order, except the edited category and its descendants (which would make a cycle).
QList<Category> parentCandidates(
    const QList<Category>& all, const QString& resource, std::optional<int> editedId);

struct CategoryFields
{
    QString name;
    QString alias;
    QString description;
    int idParent = 0;
    QString color;
    std::optional<QByteArray> picture;
};
Json categorySaveMap(const std::optional<Category>& row, const CategoryFields& fields,
    const QString& resource, int tenant, int userId, const QDateTime& now);

// Whether the site editor's "Par défaut" switch can be used: it can unless another site (deleted
// and shared ones included) is the default and the edited one is not.
bool defaultSwitchFree(const QList<Site>& sites, const std::optional<Site>& edited);

struct SiteFields
{
    QString name;
    QString street;
    QString city;
    QString province;
    QString postalCode;
    QString country;
    QString phone;
    QString fax;
    std::optional<int> idType;
    bool isRdv = true;
    bool isDefault = false;
    QString color;
};
Json siteSaveMap(const std::optional<Site>& row, const SiteFields& fields, int tenant, int userId,
    const QDateTime& now);

// A field's text read as a whole number, `fallback` when it is empty or not a number.
int wholeNumberOr(const QString& text, int fallback);

struct LocalFields
{
    std::optional<int> idType;
    QString name;
    QString capacity;
    QString alertThreshold;
    QString note;
    QString color;
    bool isRdv = true;
};
Json localSaveMap(const std::optional<Local>& row, int siteId, const LocalFields& fields,
    int tenant, int userId, const QDateTime& now);

// The sites that the rooms tab offers: those not deleted, in their order.
QList<Site> offeredSites(const QList<Site>& sites);
// The site whose rooms are shown: the stored choice, else the first offered site.
std::optional<int> selectedSiteId(const QList<Site>& offered, std::optional<int> stored);
// The tenant's rooms of the site with `siteId` among `offered`, deleted ones only with
// "Supprimés", sorted by name.
QList<Local> listedRooms(
    const QList<Site>& offered, std::optional<int> siteId, int tenant, bool showDeleted);

} // namespace AdminDataRules
