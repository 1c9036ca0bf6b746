#pragma once

#include "presentation/widgets/record/sub_record_row_data.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Contact;
class MotherObject;
class ReferenceDataNotifier;

// The rows of a contact's six sub-record sections, in the order the contact holds them; none
// when the contact does not carry that list. Each row's deactivate-or-restore action calls
// `toggle` with its sub-record and its server table, its edit action `edit` with its
// sub-record.
class ContactSectionRows
{
public:
    using Toggle = std::function<void(const MotherObject& row, const QString& table)>;
    using Edit = std::function<void(const MotherObject& row)>;
    struct Actions
    {
        Toggle toggle;
        Edit edit;
    };

    ContactSectionRows() = delete;

    // The favourite lines only (tickler 1) unless `showAll`; a line is inactive when its
    // is_deleted is 1.
    static std::optional<QList<SubRecordRowData>> productLines(
        const Contact& contact, bool showAll, const Actions& actions);
    static std::optional<QList<SubRecordRowData>> extraInfos(
        const Contact& contact, const ReferenceDataNotifier* referenceData, const Actions& actions);
    static std::optional<QList<SubRecordRowData>> communications(
        const Contact& contact, const Actions& actions);
    static std::optional<QList<SubRecordRowData>> addresses(
        const Contact& contact, const Actions& actions);
    static std::optional<QList<SubRecordRowData>> relations(
        const Contact& contact, const Actions& actions);
    static std::optional<QList<SubRecordRowData>> companies(
        const Contact& contact, const Actions& actions);
};
