#include "utils/helper.h"

#include "data/models/user.h"
#include "utils/current_client_id.h"

namespace {
std::optional<User>& signedInUser()
{
    static std::optional<User> user;
    return user;
}
} // namespace

const User& Helper::connectedUser()
{
    std::optional<User>& user = signedInUser();
    if (!user)
        user = userTous();
    return *user;
}

void Helper::setConnectedUser(const User& user)
{
    signedInUser() = user;
}

const User& Helper::userTous()
{
    static const User tous = [] {
        User placeholder;
        placeholder.createDate = updateDate();
        placeholder.updateDate = placeholder.createDate;
        placeholder.id = 0;
        placeholder.idClient = currentClientId();
        placeholder.isDeleted = 0;
        placeholder.useridCreate = 0;
        placeholder.key = QStringLiteral("Tous");
        placeholder.idContact = 0;
        return placeholder;
    }();
    return tous;
}

bool Helper::connectedUserHasPermission(const QString& right)
{
    return connectedUser().hasPermission(right);
}
