/*
 * Settles the content type of a JSON reply and, where the request's Accept-Encoding calls for it,
 * replaces the body with a gzip stream. The header is searched once for each coding by name, and
 * compression is done in one pass in memory.
 */
#include "reply_encoding.h"

#include <httplib.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <sstream>

namespace testserver {

const char* const jsonContentType = "application/json; charset=utf-8";

namespace {

std::string trimmedLower(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    std::string made = text.substr(first, last - first + 1);
    std::transform(made.begin(), made.end(), made.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return made;
}

// Whether one coding of an Accept-Encoding list ("gzip", "br;q=0.5") is accepted, by name.
bool acceptsCoding(const std::string& acceptEncoding, const std::string& coding)
{
    std::istringstream items(acceptEncoding);
    std::string item;
    while (std::getline(items, item, ',')) {
        const auto semicolon = item.find(';');
        // Names are compared as plain text, so the wildcard "*" stands for neither gzip nor br.
        if (trimmedLower(item.substr(0, semicolon)) != coding)
            continue;
        if (semicolon == std::string::npos)
            return true;
        const std::string parameter = trimmedLower(item.substr(semicolon + 1));
        // A parameter other than a quality does not refuse the coding.
        if (parameter.rfind("q=", 0) != 0)
            return true;
        // The first entry of that name decides. "q=0.5" gives true, "q=0" false, and a quality
        // that is no number reads as 0 and so refuses.
        return std::strtod(parameter.c_str() + 2, nullptr) > 0;
    }
    return false;
}

// `bytes` as a gzip stream at the fastest level; nothing when zlib fails.
std::optional<std::string> gzipped(const std::string& bytes)
{
    z_stream stream {};
    // 15 is zlib's largest window; adding 16 makes it write a gzip header and trailer instead of
    // zlib's own.
    constexpr int gzipWindowBits = 15 + 16;
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, gzipWindowBits, 8, Z_DEFAULT_STRATEGY)
        != Z_OK)
        return std::nullopt;
    // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can complete
    // the stream; any status but Z_STREAM_END is then a failure.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    // The buffer was sized for the worst case, so it is cut to the bytes really written.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

} // namespace

bool asksForGzipOnly(const std::string& acceptEncoding)
{
    // "gzip, br" gives false, "gzip" and "gzip, br;q=0" give true.
    return acceptsCoding(acceptEncoding, "gzip") && !acceptsCoding(acceptEncoding, "br");
}

void encodeReply(const httplib::Request& request, httplib::Response& response)
{
    const std::string type = response.get_header_value("Content-Type");
    if (type.rfind("application/json", 0) != 0 || response.has_header("Content-Encoding"))
        return;
    if (type != jsonContentType) {
        // set_header adds an entry rather than replacing one, so without the erase the reply would
        // carry two content types.
        response.headers.erase("Content-Type");
        response.set_header("Content-Type", jsonContentType);
    }
    if (response.body.empty() || !asksForGzipOnly(request.get_header_value("Accept-Encoding")))
        return;
    // When compression fails the plain body stays and no Content-Encoding is set, so header and
    // body still agree.
    if (std::optional<std::string> packed = gzipped(response.body)) {
        response.body = std::move(*packed);
        response.set_header("Content-Encoding", "gzip");
    }
}

} // namespace testserver
