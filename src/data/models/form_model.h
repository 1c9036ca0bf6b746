#pragma once

#include "data/models/mother_object.h"

// A form: a template (an HTML page) or a form filled for an owner record (the template's id and
// the entered values as a JSON text). Every text and integer member is set after reading.
class FormModel : public MotherObject
{
public:
    // The members that copyWith may take from its caller; an absent one keeps its rule.
    struct Changes
    {
        std::optional<int> idClient {};
        std::optional<int> idForm {};
        std::optional<int> idResource {};
        std::optional<int> isDeleted {};
        std::optional<QString> resource {};
        std::optional<QString> resourceName {};
        std::optional<int> useridCreate {};
    };

    QString name;
    QString description;
    // A template's HTML page, or a filled form's entered values as a JSON text.
    QString html;
    QString date;
    // For a filled form, the id of its template.
    int idForm = 0;
    int idResource = 0;
    int idCategory = 0;
    QString resource;
    QString resourceName;
    QString key;
    QString value;
    QString note;
    int isnotModifiable = 0;
    int ordre = 0;
    int share = 0;
    QString alias;
    QString lang;

    // "id" must be a JSON integer; the other integers default to 0 and the texts to empty, "html"
    // to "<html>Empty form!!</html>" and "date" to today. Absent dates are now; present ones are
    // read leniently. Throws JsonTypeError.
    static FormModel fromMap(const Json& json);
    static FormModel fromJson(const Json& json) { return fromMap(json); }
    // The form's own keys, "id" first, each member unchanged.
    Json toMap() const;
    // The base keys with toMap() laid over them.
    Json toJson() const override;
    // A new form to be saved as a new row: id 0, updated now, the given creation date, date and
    // html; the given tenant or else `signedInTenant` (the caller passes currentClientId()); the
    // given template, owner and kind or else this form's; isDeleted and useridCreate only when
    // given; every other member copied.
    FormModel copyWith(const QDateTime& createDate, const QString& date, const QString& html,
        int signedInTenant, const Changes& changes) const;
    FormModel copyWith(const QDateTime& createDate, const QString& date, const QString& html,
        int signedInTenant) const;

    QString getFullname() const override { return name; }
    QString className() const override { return QStringLiteral("FormModel"); }
    QVariant member(const QString& name) const override;
};
