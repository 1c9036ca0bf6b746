#include "data/models/reference_data.h"

#include "data/models/json_readers.h"

using namespace JsonRead;

namespace {
// A list of the bundle: absent or null is empty; anything else must read whole.
template<typename T, typename Reader>
QList<T> safeMap(const Json& data, std::string_view key, Reader read)
{
    return recordList<T>(data, key, read).value_or(QList<T>());
}

std::optional<Company> readCompany(const Json& data)
{
    const Json* company = find(data, "company");
    if (!company || company->is_null())
        return std::nullopt;
    if (!company->is_array() || company->empty() || !company->front().is_object())
        throw JsonTypeError("\"company\" must be a list starting with the company");
    return Company::fromJson(company->front());
}
} // namespace

ReferenceData ReferenceData::fromApiResponse(const Json& reply)
{
    const Json* data = find(reply, "data");
    if (!data || data->is_null())
        return empty();
    if (!data->is_object())
        throw JsonTypeError("\"data\" must be an object");

    ReferenceData bundle;
    bundle.lstSites = safeMap<Site>(*data, "lstSites", &Site::fromJson);
    bundle.lstLocals = safeMap<Local>(*data, "lstLocals", &Local::fromJson);
    bundle.lstStatus = safeMap<Status>(*data, "lstStatus", &Status::fromJson);
    bundle.lstTypes = safeMap<Type>(*data, "lstTypes", &Type::fromJson);
    bundle.lstCategories = safeMap<Category>(*data, "lstCategories", &Category::fromJson);
    bundle.lstReminders = safeMap<Reminder>(*data, "lstReminders", &Reminder::fromJson);
    bundle.lstUsers = safeMap<User>(*data, "lstUsers", &User::fromJson);
    bundle.lstPublicProducts = safeMap<Item>(*data, "lstPublicProducts", &Item::fromJson);
    bundle.lstForms = safeMap<FormModel>(*data, "lstForms", &FormModel::fromMap);
    bundle.company = readCompany(*data);
    return bundle;
}

ReferenceData ReferenceData::copyWith(const QList<Reminder>& reminders) const
{
    ReferenceData copy = *this;
    copy.lstReminders = reminders;
    return copy;
}
