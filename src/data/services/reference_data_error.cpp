/*
 * Builds the error from a message or a caught exception, and sorts HTTP statuses into kinds.
 */
#include "data/services/reference_data_error.h"

namespace {
QString messageOf(const std::exception& cause)
{
    // Only an AppException has message(); any other exception gives its what(), read as UTF-8.
    if (const auto* app = dynamic_cast<const AppException*>(&cause))
        return app->message();
    return QString::fromUtf8(cause.what());
}
} // namespace

ReferenceDataError::ReferenceDataError(Kind kind, const QString& message, QString reason)
    : AppException(message)
    , m_kind(kind)
    , m_reason(std::move(reason))
{ }

ReferenceDataError::ReferenceDataError(Kind kind, const std::exception& cause)
    : ReferenceDataError(kind, messageOf(cause))
{ }

ReferenceDataError::Kind ReferenceDataError::kindOfStatus(int status)
{
    // Tested before the 4xx range, which holds it too: 404 is refused, while 500 and 302 are
    // server errors.
    if (status == 401)
        return Kind::sessionRefused;
    if (status >= 400 && status < 500)
        return Kind::refused;
    return Kind::serverError;
}
