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

    // Reads the whole reference-data reply or fails as a whole. "data" must be an object, or
    // null or absent for the empty bundle; each list may be absent or null (empty) but must
    // otherwise be an array whose every element reads; "company", when present and not null,
    // must be an array whose first element is the company. Throws JsonTypeError.
    static ReferenceData fromApiResponse(const Json& reply);
    // Nine empty lists and no company.
    static ReferenceData empty() { return {}; }
    // The same bundle with other reminders.
    ReferenceData copyWith(const QList<Reminder>& reminders) const;
};
