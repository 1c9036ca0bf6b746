#pragma once

#include <QColor>
#include <QString>

#include <optional>

class Contact;
class ReferenceDataNotifier;

// How a contact's general tab shows the values that it looks up or words: the lookups answer as
// if the lists were empty while the reference data is not loaded.
class ContactDisplay
{
public:
    ContactDisplay() = delete;

    // The status in `language`; empty when the contact has none.
    static QString statusText(const Contact& contact, const QString& language);
    // The colour of the contact's "person" status (RecordDisplay::statusColor).
    static QColor statusColor(const Contact& contact, const ReferenceDataNotifier* referenceData);
    // The name of the contact's site, else "---".
    static QString siteName(const Contact& contact, const ReferenceDataNotifier* referenceData);
    // The name of the contact's room (the site's rooms included), else its stored room name,
    // else "---".
    static QString localName(const Contact& contact, const ReferenceDataNotifier* referenceData);
};
