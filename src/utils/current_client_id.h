#pragma once

// The tenant ("id_client") of the signed-in user: the tenant of every save, of the agenda
// addresses and of the list conditions. 0 until the login window sets it; logging off keeps it.
// Reads the root container's SignedInSession; 0 while there is no root container.
int currentClientId();
// Called by the login window only; throws std::logic_error without a root container.
void setCurrentClientId(int id);
