#pragma once

#include "data/models/reference_data.h"
#include "data/services/http_client.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

class AppContainer;

// The reference lists that every view reads after login, for a window of dates.
class ReferenceDataRepository : public QObject
{
    Q_OBJECT
public:
    explicit ReferenceDataRepository(QObject* parent = nullptr);

    // GET /initialObjects/date1/{first}/date2/{last} with the token of `container`, read whole by
    // ReferenceData::fromApiResponse. Throws "Token ou ClientId manquant pour l'appel API."
    // before any request when the container holds no token or no signed-in user; every other
    // failure (401, any status but 200, network, reading) is logged and thrown.
    QCoro::Task<ReferenceData> fetchAllReferenceData(
        AppContainer* container, QString firstDay, QString lastDay);

private:
    QCoro::Task<ReferenceData> _fetch(QString url, QString authorization);

    HttpClient m_http;
};
