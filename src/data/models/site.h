#pragma once

#include "data/models/local.h"

#include <QByteArray>
#include <QList>

// A site with its address, contact channels and rooms.
class Site : public ReferenceItem
{
public:
    // A Type of resource "site".
    std::optional<int> idType;
    QString key;
    QString value;
    QString note;
    QString phone;
    QString email;
    QString fax;
    QString street;
    QString postalCode;
    QString city;
    QString province;
    QString country;
    std::optional<QByteArray> bytePhotos;
    // The site takes appointments: sent as the number 1 or the boolean true.
    bool isRdv = false;
    // 1 for the default site.
    std::optional<int> isDefault;
    QList<Local> lstLocals;

    // The lookup base keys and "name"; texts default to empty; "lstLocals" may be absent or null
    // (empty) but must otherwise be an array of rooms; "shortname" and "image_name", though not
    // kept, must be texts. Throws JsonTypeError.
    static Site fromJson(const Json& json);

    QString className() const override { return QStringLiteral("Site"); }
    QVariant member(const QString& name) const override;
};
