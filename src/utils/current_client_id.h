#pragma once

// The tenant ("id_client") of the signed-in user: the tenant of every save, of the agenda
// addresses and of the list conditions. 0 until the login window sets it; logging off keeps it.
int currentClientId();
// Called by the login window only.
void setCurrentClientId(int id);
