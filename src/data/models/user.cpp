/*
 * Reads an account from JSON and answers what its roles allow. The reader fills two separate
 * lists: the role ids from "roles" and the full role records from "lstRoles". The tests for
 * administrator, professional and single rights consult only the records, so an account with ids
 * but no records is granted nothing. The contact is not read here; it arrives later through a
 * copy, which can replace the roles as well.
 */
#include "data/models/user.h"

#include "data/models/json_readers.h"
#include "data/models/json_text.h"

#include <algorithm>

using namespace JsonRead;

namespace {
// Each element's text read as a whole number; 0 for one that does not read.
QList<int> idsOf(const Json& array)
{
    QList<int> ids;
    ids.reserve(static_cast<qsizetype>(array.size()));
    for (const Json& element : array)
        ids << parseWholeNumber(textForm(element)).value_or(0);
    return ids;
}

// "roles": an array, or a text holding a JSON array; anything else gives no roles.
QList<int> readRoleIds(const Json& json)
{
    const Json* value = find(json, "roles");
    if (!value)
        return {};
    if (value->is_array())
        return idsOf(*value);
    // The text "[1,2]" gives 1 and 2; a text that does not decode, or decodes to something other
    // than an array, such as "5", falls through to the empty list without throwing.
    if (value->is_string() && !value->get_ref<const std::string&>().empty()) {
        const std::optional<Json> decoded
            = JsonText::tryParse(value->get_ref<const std::string&>());
        if (decoded && decoded->is_array())
            return idsOf(*decoded);
    }
    return {};
}

// Absent or null gives none; any other value is kept as its text.
std::optional<QString> anyAsText(const Json& json, std::string_view key)
{
    const Json* value = find(json, key);
    // Unlike the strict text readers, a number or another JSON type is accepted here and stored in
    // its text form.
    if (!value || value->is_null())
        return std::nullopt;
    return textForm(*value);
}
} // namespace

User User::fromJson(const Json& json)
{
    User user;
    user.id = intOr(json, "id", 0);
    user.idClient = intOr(json, "id_client", 0);
    user.isDeleted = intOr(json, "is_deleted", 0);
    user.createDate = looseDate(json, "create_date");
    user.updateDate = looseDate(json, "update_date");
    user.useridCreate = intOr(json, "userid_create", 0);
    user.client = optionalText(json, "client");
    user.idContact = optionalInt(json, "id_contact");
    user.idType = optionalInt(json, "id_type");
    user.idCommunication = optionalInt(json, "id_communication");
    user.startDate = looseDate(json, "start_date");
    user.endDate = looseDate(json, "end_date");
    user.note = optionalText(json, "note");
    user.key = textOr(json, "key", QString());
    user.email = textOr(json, "value", QString());
    user.active = intOr(json, "active", 1);
    user.forcePasswordReset = optionalInt(json, "forcepasswordreset");
    user.isConnected = optionalInt(json, "is_connected");
    user.ip = optionalText(json, "ip");
    user.lastConnexionDate = looseDate(json, "last_connexion_date");
    user.rememberToken = optionalText(json, "remember_token");
    user.startTime = anyAsText(json, "start_time");
    user.endTime = anyAsText(json, "end_time");
    user.days = anyAsText(json, "days");
    // Both role fields hold a list after this point, possibly empty, although they are optional; a
    // user built in another way may have none.
    user.roles = readRoleIds(json);
    user.lstRoles = recordList<Role>(json, "lstRoles", &Role::fromJson).value_or(QList<Role>());
    return user;
}

User User::copyWith(std::optional<Contact> newContact, std::optional<QList<Role>> newRoles) const
{
    User copy = *this;
    // No contact given means the current one stays, so a contact cannot be removed through this
    // method.
    if (newContact)
        copy.contact = std::move(newContact);
    // An empty list is still a given value: it replaces the roles and withdraws every right,
    // whereas passing none keeps them.
    if (newRoles)
        copy.lstRoles = std::move(newRoles);
    return copy;
}

bool User::hasRoleNamed(const QString& name) const
{
    // Without a role list the answer is false. The comparison is exact and case-sensitive, so
    // "admin" does not match "Admin", and a role whose deleted flag is absent counts as live.
    return lstRoles && std::any_of(lstRoles->cbegin(), lstRoles->cend(), [&name](const Role& role) {
        return role.isDeleted.value_or(0) == 0 && role.name == name;
    });
}

bool User::isAdmin() const
{
    return hasRoleNamed(QStringLiteral("Admin"));
}

bool User::hasPermission(const QString& right) const
{
    // Tested first, so an administrator passes for any key, even one that no role lists.
    if (isAdmin())
        return true;
    // One live role with the right is enough; rights of a deleted role are ignored even if another
    // role is live.
    return lstRoles
        && std::any_of(lstRoles->cbegin(), lstRoles->cend(), [&right](const Role& role) {
               return role.isDeleted.value_or(0) == 0 && role.rights.contains(right);
           });
}

bool User::isProfessional() const
{
    // Accepts the French and the English spelling. Being an administrator does not count: that
    // role alone gives false here.
    return hasRoleNamed(QStringLiteral("Professionnel"))
        || hasRoleNamed(QStringLiteral("Professional"));
}

QVariant User::member(const QString& name) const
{
    if (name == QLatin1String("email"))
        return optionalVariant(email);
    if (name == QLatin1String("idType"))
        return optionalVariant(idType);
    if (name == QLatin1String("note"))
        return optionalVariant(note);
    // Other fields, such as the sign-in window or the IP, have no branch here; their names go to
    // the base class.
    return MotherObject::member(name);
}
