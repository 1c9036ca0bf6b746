/*
 * Turns a stored user account into the values an editor works on, checks those values, and builds
 * the JSON map that saves them. The path is initialValues(), then problem() once the user has
 * edited, then saveMap(), which does no checking of its own and so relies on problem() having
 * returned none. The role and day helpers prepare what the editor and the user's card show. The
 * functions keep no state: the current time comes in as an argument, so the same input gives the
 * same result.
 */
#include "presentation/pages/admin/user_editor_rules.h"

#include "data/providers/admin_frame_rules.h"

#include <QTime>

#include <nlohmann/json.hpp>

namespace {
// 365 days of 86,400 seconds. Over a 29 February the validity therefore ends one calendar day
// short of the anniversary.
constexpr qint64 userValiditySeconds = 31'536'000;

// None for text that is not an hour: "8:00" fails on its length of four, "24:00" on its value.
std::optional<QTime> hourOfDay(const QString& text)
{
    if (text.size() != 5)
        return std::nullopt;
    const QTime time = QTime::fromString(text, QStringLiteral("HH:mm"));
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}
} // namespace

namespace UserEditorRules {

const QStringList& dayNames()
{
    static const QStringList names { QStringLiteral("Monday"), QStringLiteral("Tuesday"),
        QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
        QStringLiteral("Saturday"), QStringLiteral("Sunday") };
    return names;
}

UserEditorValues initialValues(const std::optional<User>& user, const QDateTime& now)
{
    // The password and its confirmation stay empty for an existing user too, which problem()
    // accepts as "no new password".
    UserEditorValues values;
    if (!user) {
        values.startTime = QStringLiteral("08:00");
        values.endTime = QStringLiteral("18:00");
        values.startDate = now.date();
        values.endDate = now.addSecs(userValiditySeconds).date();
        return values;
    }
    values.key = user->key;
    values.email = user->email.value_or(QString());
    values.startTime = user->startTime.value_or(QString());
    values.endTime = user->endTime.value_or(QString());
    if (user->startDate)
        values.startDate = user->startDate->date();
    if (user->endDate)
        values.endDate = user->endDate->date();
    values.roleIds = user->roles.value_or(QList<int>());
    values.days = storedDays(user->days);
    return values;
}

QStringList storedDays(const std::optional<QString>& days)
{
    // No value gives an empty list; "Monday,,Friday" gives two parts.
    if (!days)
        return {};
    return days->split(QLatin1Char(','), Qt::SkipEmptyParts);
}

std::optional<QString> problem(const UserEditorValues& values, bool isNew)
{
    if (isNew && values.password.isEmpty())
        return QStringLiteral("Le mot de passe est obligatoire pour un nouvel utilisateur");
    if (!values.password.isEmpty() && values.password != values.confirmation)
        return QStringLiteral("Les mots de passe ne correspondent pas");
    // Both empty means no restriction. With one filled in, the empty one fails hourOfDay() and the
    // format message is returned.
    if (values.startTime.isEmpty() && values.endTime.isEmpty())
        return std::nullopt;
    const std::optional<QTime> start = hourOfDay(values.startTime);
    const std::optional<QTime> end = hourOfDay(values.endTime);
    if (!start || !end)
        return QStringLiteral("Les heures doivent être au format HH:mm");
    // Equal hours are refused, and so is a span over midnight such as "22:00" to "06:00".
    if (*start >= *end)
        return QStringLiteral("L'heure de début doit précéder l'heure de fin");
    return std::nullopt;
}

Json saveMap(const UserEditorValues& values, const std::optional<int>& userId, int tenant,
    int signedInUserId, const QDateTime& now, const std::optional<QString>& cipheredPassword)
{
    // Taken once, so that a new user's create_date and update_date are identical.
    const std::string nowText = AdminFrameRules::nowText(now).toStdString();
    const QString dayFormat = QStringLiteral("yyyy-MM-dd");
    Json map = Json::object();
    map["id"] = userId.value_or(0);
    map["id_client"] = tenant;
    map["key"] = values.key.toStdString();
    map["value"] = values.email.toStdString();
    const auto day = [&dayFormat](const std::optional<QDate>& date) {
        return date ? Json(date->toString(dayFormat).toStdString()) : Json(nullptr);
    };
    const auto hour = [](const QString& text) {
        return text.isEmpty() ? Json(nullptr) : Json(text.toStdString());
    };
    map["start_date"] = day(values.startDate);
    map["end_date"] = day(values.endDate);
    map["start_time"] = hour(values.startTime);
    map["end_time"] = hour(values.endTime);
    map["is_deleted"] = 0;
    map["userid_create"] = signedInUserId;
    map["update_date"] = nowText;
    // Made an array explicitly: a default Json is null, and a user without roles must send an
    // empty list.
    Json roles = Json::array();
    for (const int id : values.roleIds)
        roles.push_back(id);
    map["roles"] = std::move(roles);
    if (values.days.isEmpty())
        map["days"] = nullptr;
    else
        map["days"] = values.days.join(QLatin1Char(',')).toStdString();
    // The key is left out, not sent as null, when there is no new password.
    if (cipheredPassword)
        map["password"] = cipheredPassword->toStdString();
    if (!userId)
        map["create_date"] = nowText;
    return map;
}

QList<Role> offeredRoles(const QList<Role>& roles, const QList<int>& heldIds)
{
    QList<Role> offered;
    for (const Role& role : roles) {
        // A role without a deletion flag counts as in use, here as in roleLabel().
        if (role.isDeleted.value_or(0) == 0 || heldIds.contains(role.id))
            offered.append(role);
    }
    return offered;
}

QString roleLabel(const Role& role)
{
    return role.isDeleted.value_or(0) == 0 ? role.name : role.name + QStringLiteral(" (Supprimé)");
}

QString formatDays(const std::optional<QString>& days, const Translate& translate)
{
    // The empty text is tested as well, since splitting it would give one empty part instead of
    // none.
    if (!days || days->isEmpty())
        return QStringLiteral("Aucun");
    QStringList shown;
    for (const QString& part : days->split(QLatin1Char(',')))
        shown.append(translate(part.trimmed()));
    return shown.join(QStringLiteral(", "));
}

} // namespace UserEditorRules
