#pragma once

#include <string>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace testserver {

// How a reply's body travels. The server runs on loopback, where compressing costs far more than
// it saves, so a JSON reply goes out as it is; only a request that accepts gzip and not brotli (a
// client that asks for gzip only) gets its body gzipped, at zlib's fastest level.

// The content type of every JSON reply. With its charset the HTTP library leaves the body alone,
// whatever the request accepts.
extern const char* const jsonContentType;

// True when an Accept-Encoding value accepts gzip and does not accept br ("q=0" refuses one).
bool asksForGzipOnly(const std::string& acceptEncoding);

// Gives a JSON reply its content type and, for a request that asks for gzip only, a gzipped
// body. Replies of other types, empty ones and encoded ones are left as they are.
void encodeReply(const httplib::Request& request, httplib::Response& response);

} // namespace testserver
