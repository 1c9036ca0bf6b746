#pragma once

#include "data/models/json.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

class Contact;
class ReferenceDataNotifier;

// The pending choices of a contact's two edit forms, which both forms share: a site chosen in
// one shows in the other.
struct ContactSelections
{
    std::optional<QString> status;
    // "male", "female", "other" or as stored.
    std::optional<QString> sex;
    std::optional<QDate> birthDate;
    std::optional<int> siteId;
    std::optional<int> localId;

    // The contact's own values: status and sex as stored, the birth date read from "ddn".
    static ContactSelections of(const Contact& contact);
};

// The eleven texts of the contact card's form, as typed.
struct ContactTexts
{
    QString chartno;
    QString lastname;
    QString firstname;
    QString phone;
    QString email;
    QString street;
    QString city;
    QString postalCode;
    QString province;
    QString country;
    QString note;

    // The contact's values, an absent one as an empty text.
    static ContactTexts of(const Contact& contact);
};

// The keys that the contact's cards save, worked out from the forms.
class ContactSaveKeys
{
public:
    ContactSaveKeys() = delete;

    // The eighteen keys of "Informations du Contact", in their order: the texts as typed, the
    // pending status and sex (null when none), "ddn" as yyyy-MM-dd or "", the site and room ids
    // with the names of the site and room of the reference data (null when none matches). The
    // room is found as the views show it: among the rooms, then each site's own.
    static Json contactCard(const ContactTexts& texts, const ContactSelections& selections,
        const ReferenceDataNotifier* referenceData);
    // The four keys of "Emplacement": "id_site", "site", "id_local", "local".
    static Json location(
        const ContactSelections& selections, const ReferenceDataNotifier* referenceData);
    // The contact's JSON form with `keys` written over it, and the pending photo, when one is
    // held, as Base64 under "byte_photos".
    static Json saveObject(
        const Contact& contact, const Json& keys, const std::optional<QByteArray>& photo);
};
