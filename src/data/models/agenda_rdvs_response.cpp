/*
 * Builds the agenda reply for a date range from required members, optional lists and the
 * continuation marks. Small helpers hold the two rules: a required object throws when it is
 * missing, a list falls back to empty.
 */
#include "data/models/agenda_rdvs_response.h"

#include "data/models/json_readers.h"

using namespace JsonRead;

namespace {
// A null value fails like an absent one, since it is not an object. The reference returned points
// into `json`.
const Json& requiredObject(const Json& json, std::string_view key)
{
    const Json* value = find(json, key);
    if (!value || !value->is_object())
        throw JsonTypeError("\"" + std::string(key) + "\" must be an object");
    return *value;
}

template<typename T, typename Reader>
QList<T> listOrEmpty(const Json& json, std::string_view key, Reader read)
{
    return recordList<T>(json, key, read).value_or(QList<T>());
}
} // namespace

AgendaRdvsResponse AgendaRdvsResponse::fromJson(const Json& json)
{
    AgendaRdvsResponse reply;
    // The four required members are read first, so a reply lacking one throws before any list
    // element is read.
    reply.day1 = strictText(json, "day1");
    reply.day2 = strictText(json, "day2");
    reply.defaultDay = DayType::fromJson(requiredObject(json, "defaultDay"));
    reply.defaultTypePeriod = TypePeriod::fromJson(requiredObject(json, "defaultTypePeriod"));
    reply.lstRdv = listOrEmpty<Rdv>(json, "lstRdv", &Rdv::fromJson);
    reply.lstDayTemplate = listOrEmpty<DayTemplate>(json, "lstDayTemplate", &DayTemplate::fromJson);
    reply.lstDayType = listOrEmpty<DayType>(json, "lstDayType", &DayType::fromJson);
    reply.lstPeriodType = listOrEmpty<TypePeriod>(json, "lstPeriodType", &TypePeriod::fromJson);
    reply.continuation = ReplyContinuation::of(json);
    return reply;
}
