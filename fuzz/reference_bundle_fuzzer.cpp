// Fuzz target: the reading of the reference bundle that every view uses after sign-in, from the
// raw reply body to ReferenceData, as the repository reads it. Any failure other than an
// unreadable bundle is a fault.
#include "data/models/json_text.h"
#include "data/models/read_errors.h"
#include "data/models/reference_data.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    try {
        const Json reply = JsonText::parse(body);
        if (!reply.is_object())
            return 0;
        const ReferenceData bundle = ReferenceData::fromApiResponse(reply);
        // The holder keeps the bundle and hands out copies of it.
        const ReferenceData copy = bundle;
        (void)copy;
    } catch (const Json::exception&) {
    } catch (const JsonTypeError&) {
    } catch (const FormatError&) { }
    return 0;
}
