// Fuzz target: the record services' reading of a reply body (agenda days and months, entity
// searches and reads, case details, the version check), from the raw body through
// ServiceRequest::decode to the records, as the services read them. Any failure other than an
// unreadable reply is a fault.
#include "data/models/agenda_month_response.h"
#include "data/models/agenda_rdvs_response.h"
#include "data/models/case.h"
#include "data/models/company.h"
#include "data/models/contact.h"
#include "data/models/item.h"
#include "data/models/read_errors.h"
#include "data/models/response.h"
#include "data/models/software_version.h"
#include "data/services/service_request.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace {

// Runs one reader; a reading failure is an answer, not a fault.
template<typename Read> void readServiceReplyPart(Read read)
{
    try {
        read();
    } catch (const Json::exception&) {
    } catch (const JsonTypeError&) {
    } catch (const FormatError&) { }
}

// Each record reader over one JSON value, as a search row or the "data" of a single read.
void readServiceRecord(const Json& row)
{
    if (!row.is_object())
        return;
    readServiceReplyPart([&] { (void)Contact::fromJson(row).toJson().dump(); });
    readServiceReplyPart([&] { (void)Company::fromJson(row).toJson().dump(); });
    readServiceReplyPart([&] { (void)Item::fromJson(row).toJson().dump(); });
    readServiceReplyPart([&] { (void)Case::fromJson(row).toJson().dump(); });
    readServiceReplyPart([&] { (void)SoftwareVersion::fromJson(row); });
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
        body = ServiceRequest::decode(reply);
    } catch (const JsonTypeError&) {
        return 0;
    }
    // What the caches and the logs do with a reply: copy and write it.
    const Json copy = body;
    (void)copy.dump();

    if (body.is_array()) {
        for (const Json& row : body)
            readServiceRecord(row);
        return 0;
    }
    if (!body.is_object())
        return 0;
    readServiceReplyPart([&] { (void)AgendaRdvsResponse::fromJson(body); });
    readServiceReplyPart([&] { (void)AgendaMonthResponse::fromJson(body); });
    readServiceReplyPart([&] { (void)Response::fromJson(body); });
    const auto found = body.find("data");
    if (found == body.end())
        return 0;
    if (found->is_array()) {
        for (const Json& row : *found)
            readServiceRecord(row);
    } else {
        readServiceRecord(*found);
    }
    return 0;
}
