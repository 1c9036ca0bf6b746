// Fuzz target: the agenda's replies (a day or week range, a month) from the raw body to what the
// agenda shows, as AgendaApiService reads them: the reply, the rows it left out, the days' hours.
// A reply that is not readable as a whole is an answer; any other failure is a fault, and so is
// a row left out without its table or reason.
#include "data/models/agenda_month_response.h"
#include "data/models/agenda_rdvs_response.h"
#include "data/models/read_errors.h"
#include "data/models/read_report.h"
#include "data/services/agenda_day_hours.h"
#include "data/services/service_request.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace {
void checkDropped(const ReadReport& report)
{
    for (const DroppedRow& row : report.dropped()) {
        if (row.table.isEmpty() || row.reason.isEmpty())
            std::abort();
    }
}

template<typename Reply> void readReply(const Json& body)
{
    ReadReport report;
    try {
        Reply reply = Reply::fromJson(body);
        reply.lstDayTemplate = AgendaDayHours::readable(std::move(reply.lstDayTemplate));
        for (const DayTemplate& day : reply.lstDayTemplate) {
            (void)day.toJson().dump();
            for (const Rdv& rdv : day.lstRdv)
                (void)rdv.toJson().dump();
        }
    } catch (const JsonTypeError&) {
    } catch (const FormatError&) { }
    checkDropped(report);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    HttpReply reply;
    reply.status = 200;
    reply.body
        = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Json body;
    try {
        body = ServiceRequest::decodeObject(reply);
    } catch (const JsonTypeError&) {
        return 0;
    }
    readReply<AgendaRdvsResponse>(body);
    readReply<AgendaMonthResponse>(body);
    return 0;
}
