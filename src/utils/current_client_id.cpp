#include "utils/current_client_id.h"

namespace {
int signedInTenant = 0;
} // namespace

int currentClientId()
{
    return signedInTenant;
}

void setCurrentClientId(int id)
{
    signedInTenant = id;
}
