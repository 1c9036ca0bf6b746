/*
 * Extracts the server's message from an answer and shortens it for display.
 */
#include "data/api_client/server_reason.h"

#include "data/api_client/api_client_error.h"

namespace ServerReason {

std::optional<QString> of(const ApiClientReply& reply)
{
    if (!reply.data.is_object())
        return std::nullopt;
    const auto message = reply.data.find("message");
    if (message == reply.data.end() || !message->is_string())
        return std::nullopt;
    QString reason = QString::fromStdString(message->get<std::string>()).trimmed();
    if (reason.isEmpty())
        return std::nullopt;
    // With 400 characters, 299 are kept and the ellipsis makes 300. If index 298 holds a high
    // surrogate, only 298 are kept; trimming before the ellipsis may shorten the result further.
    if (reason.size() > maxLength) {
        qsizetype cut = maxLength - 1;
        // A character outside the first plane is never split.
        if (reason.at(cut - 1).isHighSurrogate())
            --cut;
        reason = reason.left(cut).trimmed() + QChar(0x2026);
    }
    return reason;
}

} // namespace ServerReason
