/*
 * Turns one server reply into a bundle of lookup lists, and derives changed or narrower copies of
 * it. fromApiResponse checks the shape of the reply, then sends each list through safeMap, which
 * catches what a row's reader throws, tells the caller's callback and goes on with the next row. A
 * wrong shape of "data", of a list or of "company" is thrown outside those catches, so it ends the
 * whole read. inUse and copyWith work on a copy and leave the bundle they are called on as it was
 * loaded.
 */
#include "data/models/reference_data.h"

#include "data/models/json_readers.h"

using namespace JsonRead;

namespace {
// Runs inside the callers' catch blocks, so an exception thrown by the callback itself is not
// caught there and ends the whole read.
void tellSkipped(const ReferenceData::SkippedRow& skipped, std::string_view key, const Json& row,
    const std::exception& error)
{
    // The callback is empty by default, and calling an empty std::function would throw.
    if (!skipped)
        return;
    const Json* id = find(row, "id");
    skipped(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())),
        id ? textForm(*id) : QString(), QString::fromUtf8(error.what()));
}

// A list of the bundle: absent or null is empty; otherwise an array, whose unreadable rows are
// left out.
template<typename T, typename Reader>
QList<T> safeMap(
    const Json& data, std::string_view key, Reader read, const ReferenceData::SkippedRow& skipped)
{
    const Json* value = find(data, key);
    if (!value || value->is_null())
        return {};
    // Thrown before the loop's try, so it reaches the caller of fromApiResponse instead of the
    // callback.
    if (!value->is_array())
        throw JsonTypeError("\"" + std::string(key) + "\" is not a list");
    QList<T> records;
    records.reserve(static_cast<qsizetype>(value->size()));
    for (const Json& row : *value) {
        try {
            // Thrown within the try, so a row such as 5 is told and left out like one whose reader
            // failed.
            if (!row.is_object())
                throw JsonTypeError("the row is not an object");
            records.append(read(row));
        } catch (const std::exception& error) {
            tellSkipped(skipped, key, row, error);
        }
    }
    return records;
}

std::optional<Company> readCompany(const Json& data, const ReferenceData::SkippedRow& skipped)
{
    const Json* company = find(data, "company");
    if (!company || company->is_null())
        return std::nullopt;
    // The emptiness test must come before front(), which is undefined on an empty array. Elements
    // after the first are ignored.
    if (!company->is_array() || company->empty() || !company->front().is_object())
        throw JsonTypeError("\"company\" must be a list starting with the company");
    try {
        return Company::fromJson(company->front());
    } catch (const std::exception& error) {
        tellSkipped(skipped, "company", company->front(), error);
        return std::nullopt;
    }
}

// The rows of each list that "totals" counts beyond those sent.
QMap<QString, qint64> rowsLeftOut(const Json& data)
{
    QMap<QString, qint64> leftOut;
    const Json* totals = find(data, "totals");
    if (!totals || !totals->is_object())
        return leftOut;
    for (const auto& [key, total] : totals->items()) {
        if (!total.is_number_integer())
            continue;
        const Json* sent = find(data, key);
        // A list that is absent or not an array counts as 0 rows sent, so its whole total is left
        // out.
        const auto count = static_cast<qint64>(sent && sent->is_array() ? sent->size() : 0);
        // Compares with the rows sent, not with those that could be read: a total of 120 with 100
        // rows sent, 2 of them unreadable, gives 20. A total equal to or below the count adds no
        // entry.
        if (total.get<std::int64_t>() > count)
            leftOut.insert(QString::fromStdString(key), total.get<std::int64_t>() - count);
    }
    return leftOut;
}

} // namespace

ReferenceData ReferenceData::fromApiResponse(const Json& reply, const SkippedRow& skipped)
{
    const Json* data = find(reply, "data");
    if (!data || data->is_null())
        return empty();
    if (!data->is_object())
        throw JsonTypeError("\"data\" must be an object");

    ReferenceData bundle;
    bundle.lstSites = safeMap<Site>(*data, "lstSites", &Site::fromJson, skipped);
    bundle.lstLocals = safeMap<Local>(*data, "lstLocals", &Local::fromJson, skipped);
    bundle.lstStatus = safeMap<Status>(*data, "lstStatus", &Status::fromJson, skipped);
    bundle.lstTypes = safeMap<Type>(*data, "lstTypes", &Type::fromJson, skipped);
    bundle.lstCategories = safeMap<Category>(*data, "lstCategories", &Category::fromJson, skipped);
    bundle.lstReminders = safeMap<Reminder>(*data, "lstReminders", &Reminder::fromJson, skipped);
    bundle.lstUsers = safeMap<User>(*data, "lstUsers", &User::fromJson, skipped);
    bundle.lstPublicProducts = safeMap<Item>(*data, "lstPublicProducts", &Item::fromJson, skipped);
    bundle.lstForms = safeMap<FormModel>(*data, "lstForms", &FormModel::fromMap, skipped);
    bundle.company = readCompany(*data, skipped);
    // "totals" is looked up inside "data", beside the lists it counts.
    bundle.leftOut = rowsLeftOut(*data);
    return bundle;
}

namespace {

template<typename T> QList<T> referenceRowsInUse(const QList<T>& rows)
{
    QList<T> kept;
    kept.reserve(rows.size());
    for (const T& row : rows) {
        if (row.isDeleted.value_or(0) == 0)
            kept.append(row);
    }
    return kept;
}

} // namespace

ReferenceData ReferenceData::inUse() const
{
    // Starts from a full copy, so reminders, users, products, forms, the company and leftOut pass
    // through unfiltered.
    ReferenceData copy = *this;
    copy.lstSites = referenceRowsInUse(lstSites);
    // Each site holds its own list of rooms, separate from the bundle's lstLocals, so both need
    // filtering.
    for (Site& site : copy.lstSites)
        site.lstLocals = referenceRowsInUse(site.lstLocals);
    copy.lstLocals = referenceRowsInUse(lstLocals);
    copy.lstStatus = referenceRowsInUse(lstStatus);
    copy.lstTypes = referenceRowsInUse(lstTypes);
    copy.lstCategories = referenceRowsInUse(lstCategories);
    return copy;
}

ReferenceData ReferenceData::copyWith(const QList<Reminder>& reminders) const
{
    ReferenceData copy = *this;
    copy.lstReminders = reminders;
    // The old count described the list just replaced; keeping it would report the new reminders as
    // cut.
    copy.leftOut.remove(QStringLiteral("lstReminders"));
    return copy;
}
