#pragma once

#include "data/models/reference_data.h"
#include "data/services/http_client.h"
#include "data/services/reference_data_error.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

class RequestContext;

// The reference lists that every view reads after login, for a window of dates.
class ReferenceDataRepository : public QObject
{
    Q_OBJECT
public:
    // The requests go through `network`.
    explicit ReferenceDataRepository(NetworkAccess network, QObject* parent = nullptr);

    // GET /initialObjects/date1/{first}/date2/{last} with the address and the token of
    // `context`, read whole by ReferenceData::fromApiResponse; the rows that the server kept
    // back are told (LeftOutRowsNotice). Throws missingSessionError()
    // before any request when there is no context or it holds no token; every other failure
    // (401, any status but 200, network, reading) is logged and thrown as a ReferenceDataError
    // of its kind.
    QCoro::Task<ReferenceData> fetchAllReferenceData(
        RequestContext* context, QString firstDay, QString lastDay);

    // "Token ou ClientId manquant pour l'appel API." (a refused session), not logged.
    static ReferenceDataError missingSessionError();

    // The longest a request may take in all (HttpClient::defaultOverallDeadline unless set).
    void setOverallDeadline(std::chrono::milliseconds deadline)
    {
        m_http.setOverallDeadline(deadline);
    }

private:
    QCoro::Task<ReferenceData> _fetch(QString url, RequestContext* context);

    HttpClient m_http;
};
