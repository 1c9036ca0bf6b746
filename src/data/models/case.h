#pragma once

#include "data/models/case_history.h"
#include "data/models/document.h"

#include <QList>

// A titled folder of dated entries attached to a contact, company or product.
class Case : public MotherObject
{
public:
    // The members that copyWith may replace; an absent one keeps the copied value.
    struct Changes
    {
        std::optional<QString> description {};
        std::optional<int> id {};
        std::optional<int> isDeleted {};
        std::optional<QString> name {};
        std::optional<QString> priority {};
        std::optional<QString> state {};
        std::optional<QDateTime> updateDate {};
    };

    std::optional<int> idType;
    // Kind of the owner record: "person", "company" or "product".
    std::optional<QString> resource;
    std::optional<int> idResource;
    std::optional<QString> description;
    // A priority code ("normal", "blocking", ...); any text is kept.
    std::optional<QString> priority;
    std::optional<int> share;
    // A state code ("open", "analyze", ...); any text is kept.
    std::optional<QString> state;
    std::optional<QString> dateClose;
    std::optional<int> isnotModifiable;
    std::optional<int> ordre;
    std::optional<QString> resourceName;
    // The title.
    std::optional<QString> name;
    std::optional<QString> note;
    // Read with the case, saved on their own: never written by toJson().
    QList<CaseHistory> lstCaseHistory;
    QList<Document> lstDocuments;

    // As CaseHistory::fromJson; the two lists are empty when absent and must otherwise be
    // arrays of objects. Throws JsonTypeError.
    static Case fromJson(const Json& json);
    // The base keys, then the case's own keys, null for none; not the lists.
    Json toJson() const override;
    // Copies share the entry and document lists with this case.
    Case copyWith(const Changes& changes) const;

    QString getFullname() const override { return name.value_or(QString()); }
    QString className() const override { return QStringLiteral("Case"); }
    QVariant member(const QString& name) const override;
};
