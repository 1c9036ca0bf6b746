#pragma once

#include "data/models/contact.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

#include <functional>

// The contact sheet as a PDF document: A4 portrait, margins of 32 points, the header on the
// first page, then the chosen sections in the chosen order, and on every page the footer
// "Exporté par <login> le <dd/MM/yyyy HH:mm> - Page n/N". The pages are laid out first and
// painted once their number is known.
class ContactSheetWriter
{
public:
    struct Input
    {
        Contact contact;
        // Section codes ("photo", "general", "emplacement", "items", "extra", "comm",
        // "address", "relations", "companies"), in the order they are printed.
        QStringList sections;
        QString siteName;
        QString localName;
        QString login;
        QDateTime exportedAt;
        // The language of the translated status, kinds of information and of communication.
        QString language;
        // The title of a line of extra information, as the contact's screen shows it; without
        // one, its description translated.
        std::function<QString(const ExtraInfo&)> extraInfoTitle = {};
    };

    ContactSheetWriter() = delete;

    // The document's bytes. Throws AppException when the photo is not a readable image.
    static QByteArray write(const Input& input);
};
