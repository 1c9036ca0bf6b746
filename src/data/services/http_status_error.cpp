/*
 * Carries a refused request's status and reason beside the message, and digs that reason out of
 * the reply's JSON.
 */
#include "data/services/http_status_error.h"

#include "data/models/json_readers.h"
#include "data/models/json_text.h"
#include "data/services/request_failure.h"

#include <nlohmann/json.hpp>

HttpStatusError::HttpStatusError(const QString& message, int status, QString reason)
    : AppException(message)
    , m_status(status)
    , m_reason(std::move(reason))
{ }

HttpStatusError::~HttpStatusError() = default;

// Answers empty rather than failing when the body is no JSON, no object, or has no textual
// "message": {"message": 5} gives an empty reason.
QString HttpStatusError::reasonOf(const QString& body)
{
    const std::optional<Json> envelope = JsonText::tryParse(body.toStdString());
    if (!envelope || !envelope->is_object())
        return {};
    const auto message = envelope->find("message");
    if (message == envelope->end() || !message->is_string())
        return {};
    return RequestFailure::readableReason(QString::fromStdString(message->get<std::string>()));
}
