// Fuzz target: the client's reading of a server reply, from the raw body to the envelope and its
// data, as ApiService reads it. Any failure other than an unreadable reply is a fault.
#include "data/models/json_text.h"
#include "data/models/read_errors.h"
#include "data/models/response.h"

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
        const Response response = Response::fromJson(reply);
        if (response.data) {
            // What the cache and the record readers do with the data: copy and write it.
            const Json copy = *response.data;
            (void)copy.dump();
        }
    } catch (const Json::exception&) {
    } catch (const JsonTypeError&) { }
    return 0;
}
