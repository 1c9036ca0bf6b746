// ApiService: the version check and the activity log.
#include "data/services/api_service.h"

#include "data/models/json_readers.h"
#include "data/models/log.h"
#include "data/models/read_errors.h"
#include "data/models/response.h"
#include "data/models/user.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/request_context.h"
#include "data/services/service_request.h"

namespace {
const QString versionFailure = QStringLiteral("Erreur lors de la récupération de la version: ");

// The version a reply to GET /version carries; none when it is not a success with one.
std::optional<SoftwareVersion> versionOf(const HttpReply& reply)
{
    AppLogger::info(QString::number(reply.status));
    if (reply.status != 200)
        return std::nullopt;
    const Json body = ServiceRequest::decodeObject(reply);
    const Json* success = JsonRead::find(body, "success");
    const Json* data = JsonRead::find(body, "data");
    if (!success || *success != true || !data || data->is_null())
        return std::nullopt;
    if (!data->is_object())
        throw JsonTypeError("\"data\" is not a JSON object");
    return SoftwareVersion::fromJson(*data);
}
} // namespace

// Checked at every start, with or without a server in reach: a failure is logged, not thrown.
QCoro::Task<std::optional<SoftwareVersion>> ApiService::fetchLatestVersion()
{
    const HttpClient::Headers headers { { QByteArrayLiteral("Content-Type"),
        QByteArrayLiteral("application/json") } };
    const QString url = m_context->baseUrl() + QStringLiteral("/version");
    const HttpOutcome outcome = co_await m_http.tryGet(url, headers);
    if (const auto* failure = std::get_if<NetworkFailure>(&outcome)) {
        AppLogger::error(versionFailure + AppException(failure->message).text());
        co_return std::nullopt;
    }
    try {
        co_return versionOf(std::get<HttpReply>(outcome));
    } catch (const std::exception& error) {
        AppLogger::error(versionFailure + exceptionText(error));
    }
    co_return std::nullopt;
}

QCoro::Task<> ApiService::logActivity(QString action, QString description, int recordId,
    QString label, QString resource, QString recordName, QString value)
{
    const User user = m_context->signedInUser().value_or(User());
    Log row;
    row.id = 0;
    row.idClient = m_context->tenant();
    row.idUser = user.id;
    row.action = action;
    row.resource = resource;
    row.key = label;
    row.data = description;
    row.createDate = QDateTime::currentDateTime();
    row.userName = user.key;
    row.idResource = recordId;
    row.resourceName = recordName;
    if (!value.isEmpty())
        row.value = value;
    row.isDeleted = 0;
    // An activity row is written once per act: no user tries it again as such.
    co_await saveObject(row, WriteKey::oneOff());
}
