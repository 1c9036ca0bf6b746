#pragma once

#include "data/models/category.h"
#include "data/models/company.h"
#include "data/models/form_model.h"
#include "data/models/item.h"
#include "data/models/reminder.h"
#include "data/models/site.h"
#include "data/models/status.h"
#include "data/models/type.h"
#include "data/models/user.h"

#include <QList>
#include <QMap>

#include <functional>

// The tenant's lookup lists, users, public products, form templates, the reminders of a date
// window and the tenant's own company, loaded after login and read synchronously by the screens.
class ReferenceData
{
public:
    QList<Site> lstSites;
    // The rooms; each site also carries its own.
    QList<Local> lstLocals;
    QList<Status> lstStatus;
    QList<Type> lstTypes;
    QList<Category> lstCategories;
    QList<Reminder> lstReminders;
    QList<User> lstUsers;
    QList<Item> lstPublicProducts;
    // The form templates.
    QList<FormModel> lstForms;
    std::optional<Company> company;
    // The rows that the server holds but did not send (a list cut at the rows or the bytes one
    // reply carries), by list key ("lstReminders"): each list's count in the reply's "totals"
    // less the rows sent. Only the lists that lost rows are named.
    QMap<QString, qint64> leftOut;

    // Told of a row that the reader left out: the list's key ("lstStatus", "company"), the row's
    // id as sent (empty when it has none) and why it could not be read.
    using SkippedRow
        = std::function<void(const QString& list, const QString& id, const QString& reason)>;

    // Reads the reference-data reply. "data" must be an object, or null or absent for the empty
    // bundle; each list may be absent or null (empty) but must otherwise be an array; "company",
    // when present and not null, must be an array that starts with an object. A row that does
    // not read (the company included) is left out and told to `skipped`: one bad row never
    // fails the bundle. Throws JsonTypeError for a reply of another shape. "totals", when it is
    // an object, gives leftOut; a count that is no whole number is passed over.
    static ReferenceData fromApiResponse(const Json& reply, const SkippedRow& skipped = {});
    // Nine empty lists and no company.
    static ReferenceData empty() { return {}; }
    // The same bundle with other reminders, read whole: none of them is left out.
    ReferenceData copyWith(const QList<Reminder>& reminders) const;
    // The rows in use: the same bundle without the deleted sites, rooms (the sites' own
    // included), statuses, types and categories (an "is_deleted" other than 0; a missing one
    // counts as 0). What the screens offer to choose from.
    ReferenceData inUse() const;
};
