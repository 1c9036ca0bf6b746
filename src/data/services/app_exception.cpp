/*
 * Gives an exception its prefixed message and reads the text of any exception.
 */
#include "data/services/app_exception.h"

AppException::AppException(const QString& message)
    : std::runtime_error(("Exception: " + message).toStdString())
    , m_message(message)
{ }

QString AppException::text() const
{
    return QStringLiteral("Exception: ") + m_message;
}

QString exceptionText(const std::exception& error)
{
    // Taking the kept QString avoids converting the text back from UTF-8.
    if (const auto* app = dynamic_cast<const AppException*>(&error))
        return app->text();
    return QString::fromUtf8(error.what());
}
