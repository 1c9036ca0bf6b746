/*
 * Carries a network failure's message and whether the request may have arrived.
 */
#include "data/services/network_error.h"

NetworkError::NetworkError(const QString& message, bool mayHaveArrived)
    : AppException(message)
    , m_mayHaveArrived(mayHaveArrived)
{ }

NetworkError::~NetworkError() = default;
