#pragma once

#include "data/services/app_exception.h"

// A request that got no reply that can be read: no connection, a connection closed or cut, no
// reply in time. Its message is "Erreur réseau : " and the reason. mayHaveArrived() tells
// whether the server may have received the request (anything but a connection that was never
// made): for a write, the server may then have stored it.
class NetworkError : public AppException
{
public:
    NetworkError(const QString& message, bool mayHaveArrived);
    ~NetworkError() override;

    bool mayHaveArrived() const { return m_mayHaveArrived; }

private:
    bool m_mayHaveArrived;
};
