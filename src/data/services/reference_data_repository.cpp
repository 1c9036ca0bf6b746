#include "data/services/reference_data_repository.h"

#include "data/models/user.h"
#include "data/providers/app_container.h"
#include "data/services/app_exception.h"
#include "data/services/service_request.h"
#include "utils/app_logger.h"
#include "utils/helper.h"

ReferenceDataRepository::ReferenceDataRepository(QObject* parent)
    : QObject(parent)
{ }

QCoro::Task<ReferenceData> ReferenceDataRepository::fetchAllReferenceData(
    AppContainer* container, QString firstDay, QString lastDay)
{
    const std::optional<QString> token
        = container ? container->authTokenProvider()->state() : std::nullopt;
    if (!token || !container->userProvider()->state())
        throw AppException(QStringLiteral("Token ou ClientId manquant pour l'appel API."));
    const QString authorization = token->isEmpty() ? QString() : QStringLiteral("Bearer ") + *token;
    try {
        const QString url = Helper::baseUrl(container) + QStringLiteral("/initialObjects/date1/")
            + firstDay + QStringLiteral("/date2/") + lastDay;
        co_return co_await _fetch(url, authorization);
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Error fetching Initial Objects: ") + exceptionText(error));
        throw;
    }
}

QCoro::Task<ReferenceData> ReferenceDataRepository::_fetch(QString url, QString authorization)
{
    const HttpReply reply = co_await m_http.get(url, ServiceRequest::headers(authorization));
    if (reply.status == 401)
        throw AppException(QStringLiteral("Authentication error (401): Invalid or missing token."));
    if (reply.status != 200)
        throw AppException(QStringLiteral("Failed to load Initial Objects: HTTP status ")
            + QString::number(reply.status));
    co_return ReferenceData::fromApiResponse(ServiceRequest::decodeObject(reply),
        [](const QString& list, const QString& id, const QString& reason) {
            AppLogger::warning(QStringLiteral("Ligne illisible ignorée dans ") + list
                + QStringLiteral(" (id ") + id + QStringLiteral(") : ") + reason);
        });
}
