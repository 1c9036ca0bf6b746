#pragma once

#include "data/models/mother_object.h"

// One entry of the catalogue of rights that the administration offers (table
// "security.action").
class ActionPermission : public MotherObject
{
public:
    // The right key, such as "menu.agenda".
    std::optional<QString> action;
    std::optional<QString> description;

    // Types are strict (a wrong type throws JsonTypeError); null "id_client" and "is_deleted"
    // give 0; dates are read by PureHelper::parseDate and never fail.
    static ActionPermission fromJson(const Json& json);
    // The base writer's keys, then "action" and "description".
    Json toJson() const override;
    // The right key, or empty.
    QString getFullname() const override { return action.value_or(QString()); }
    QString className() const override { return QStringLiteral("ActionPermission"); }
    QVariant member(const QString& name) const override;
};
