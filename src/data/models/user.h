#pragma once

#include "data/models/contact.h"
#include "data/models/mother_object.h"
#include "data/models/role.h"

#include <QList>

// An account that can sign in (table "person.user"), with its roles. The menus test the rights of
// the signed-in user (Helper::connectedUser), never those of the agenda's user.
//
// The remember token is a secret: no output of this class (writer, member(), display name) shows
// it.
class User : public MotherObject
{
public:
    std::optional<QString> client;
    std::optional<int> idContact;
    std::optional<int> idType;
    std::optional<int> idCommunication;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<QString> note;
    // The login name; also the display name.
    QString key;
    // The e-mail address the user signs in with (JSON "value").
    std::optional<QString> email;
    int active = 1;
    std::optional<int> forcePasswordReset;
    std::optional<int> isConnected;
    std::optional<QString> ip;
    std::optional<QDateTime> lastConnexionDate;
    std::optional<QString> rememberToken;
    // The window of the day for signing in, "HH:mm".
    std::optional<QString> startTime;
    std::optional<QString> endTime;
    // The weekdays on which signing in is permitted: English day names separated by ",".
    std::optional<QString> days;
    // The person behind the account; never read from JSON, set through copyWith.
    std::optional<Contact> contact;
    std::optional<QList<int>> roles;
    std::optional<QList<Role>> lstRoles;

    // Each key by its own rule: base integers default to 0, "key" and "value" to "", "active" to
    // 1; dates are any value's text read as ISO-8601; "start_time", "end_time" and "days" keep
    // any value as its text; "roles" and "lstRoles" give lists (see user.cpp). A value of a type
    // a rule refuses throws JsonTypeError; a role that does not read is left out (ReadReport).
    static User fromJson(const Json& json);
    // A copy with the contact and the roles replaced when given.
    User copyWith(std::optional<Contact> newContact, std::optional<QList<Role>> newRoles) const;

    // A role named exactly "Admin". A deleted role (its "is_deleted" other than 0) counts for
    // none of these tests: it grants nothing.
    bool isAdmin() const;
    // An administrator, or a role that lists `right` exactly.
    bool hasPermission(const QString& right) const;
    // A role named exactly "Professionnel" or "Professional".
    bool isProfessional() const;

    // The login name.
    QString getFullname() const override { return key; }
    QString className() const override { return QStringLiteral("User"); }
    // "email", "idType", "note" and the base members.
    QVariant member(const QString& name) const override;

private:
    bool hasRoleNamed(const QString& name) const;
};
