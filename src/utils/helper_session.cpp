#include "utils/helper.h"

#include "data/models/user.h"
#include "data/providers/app_container.h"
#include "data/providers/signed_in_session.h"

#include <stdexcept>

namespace {
// The root container's session; none before the root view is built.
SignedInSession* rootSession()
{
    AppContainer* container = appContainerRef();
    return container ? container->signedInSession() : nullptr;
}

SignedInSession& requireRootSession()
{
    SignedInSession* session = rootSession();
    if (!session)
        throw std::logic_error("no signed-in session outside a root container");
    return *session;
}

// The placeholder answered while there is no root container: nobody is signed in, tenant 0.
const User& detachedPlaceholder()
{
    static const User placeholder = [] {
        SignedInSession session;
        return session.userTous();
    }();
    return placeholder;
}
} // namespace

const User& Helper::connectedUser()
{
    SignedInSession* session = rootSession();
    return session ? session->connectedUser() : detachedPlaceholder();
}

void Helper::setConnectedUser(const User& user)
{
    requireRootSession().setConnectedUser(user);
}

const User& Helper::userTous()
{
    SignedInSession* session = rootSession();
    return session ? session->userTous() : detachedPlaceholder();
}

bool Helper::connectedUserHasPermission(const QString& right)
{
    return connectedUser().hasPermission(right);
}
