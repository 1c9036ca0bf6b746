#pragma once

#include "data/models/document.h"
#include "data/models/item_resource.h"
#include "data/models/unreadable_bill_line.h"

#include <QByteArray>
#include <QList>

// A bill or a quote: the customer's and the company's details at the time of billing, the
// totals and taxes as money, its lines and its attachments.
class Bill : public MotherObject
{
public:
    // The bill number, as text.
    std::optional<QString> billno;
    // The party on the company side, and its kind ("person" or "company").
    std::optional<int> idCompany;
    // The party on the customer side; its kind is `resource`.
    std::optional<int> idCustomer;
    std::optional<QString> resource;
    std::optional<QString> customerName;
    std::optional<QString> customerPhone;
    std::optional<QString> customerEmail;
    std::optional<QString> customerFax;
    std::optional<QString> customerAddress;
    std::optional<QString> companyName;
    std::optional<QString> companyPhone;
    std::optional<QString> companyEmail;
    std::optional<QString> companyFax;
    std::optional<QString> companyAddress;
    // Money.
    std::optional<double> totalht;
    std::optional<double> totaltx;
    std::optional<double> total;
    std::optional<double> solde;
    // "yyyy-MM-dd".
    std::optional<QString> dateBilled;
    std::optional<QString> note;
    // 1 when paid.
    std::optional<int> paid;
    // The title.
    std::optional<QString> name;
    std::optional<QString> account;
    std::optional<QString> key;
    std::optional<QString> value;
    std::optional<int> isExpense;
    std::optional<QString> resourceCompany;
    // 1 for a quote, 0 for a bill.
    std::optional<int> isQuote;
    std::optional<double> afterTx;
    std::optional<QByteArray> bytePhotos;
    std::optional<QString> imageName;
    std::optional<QString> imagePath;
    // Tax amounts (money).
    std::optional<double> taxe1;
    std::optional<double> taxe2;
    std::optional<double> taxe3;
    std::optional<QString> paymentMethod;
    std::optional<int> idStatus;
    std::optional<int> idType;
    std::optional<int> idTaxe1;
    std::optional<int> idTaxe2;
    std::optional<int> idTaxe3;
    // The room, by id and by name.
    std::optional<int> idLocal;
    std::optional<QString> local;
    std::optional<QList<ItemResource>> lstItemResource;
    std::optional<QList<Document>> lstDocuments;
    // The lines of "lstItemResource" that could not be read, left out of lstItemResource; never
    // written back.
    QList<UnreadableBillLine> unreadableLines;

    // Base integers default to 0, other integers and texts must have their JSON type (absent or
    // null gives none). Money is read from any value's text: absent gives 0.0, unreadable none.
    // Dates and bytes never fail. A line that its reader refuses goes to unreadableLines and
    // fails nothing. Throws JsonTypeError.
    static Bill fromJson(const Json& json);
    // The base keys, then every own key: money as decimal texts, bytes as Base64, lists as
    // arrays; null for none.
    Json toJson() const override;

    QString getFullname() const override { return name.value_or(QString()); }
    QString className() const override { return QStringLiteral("Bill"); }
    QVariant member(const QString& name) const override;
};
