#pragma once

#include "data/models/core_export.h"

#include <QString>

#include <stdexcept>

// A failure raised with a message. Its text, as callers log and show it, is "Exception: " +
// message; a text that contains "401" means that the session is no longer valid.
class AUMIRA_CORE_EXPORT AppException : public std::runtime_error
{
public:
    explicit AppException(const QString& message);

    const QString& message() const { return m_message; }
    // "Exception: " followed by the message.
    QString text() const;

private:
    QString m_message;
};

// The text of any exception, as it is logged and shown: an AppException gives its own text.
AUMIRA_CORE_EXPORT QString exceptionText(const std::exception& error);
