/*
 * Builds the month agenda reply from two lists held to different rules: missing days give an empty
 * list, while missing counts fail the read.
 */
#include "data/models/agenda_month_response.h"

#include "data/models/json_readers.h"

using namespace JsonRead;

AgendaMonthResponse AgendaMonthResponse::fromJson(const Json& json)
{
    AgendaMonthResponse reply;
    reply.lstDayTemplate = recordList<DayTemplate>(json, "lstDayTemplate", &DayTemplate::fromJson)
                               .value_or(QList<DayTemplate>());
    const std::optional<QList<RdvCount>> counts
        = recordList<RdvCount>(json, "lstCountedRdvs", &RdvCount::fromJson);
    // An empty array passes, being a list with nothing counted.
    if (!counts)
        throw JsonTypeError("\"lstCountedRdvs\" must be a list");
    reply.lstCountedRdvs = *counts;
    reply.continuation = ReplyContinuation::of(json);
    return reply;
}
