#pragma once

#include <stdexcept>
#include <string>

namespace testserver {

// A request that the server refuses: the HTTP status and the message of the error envelope.
class RequestError : public std::runtime_error
{
public:
    RequestError(int status, const std::string& message)
        : std::runtime_error(message)
        , m_status(status)
    { }

    int status() const { return m_status; }

private:
    int m_status;
};

} // namespace testserver
