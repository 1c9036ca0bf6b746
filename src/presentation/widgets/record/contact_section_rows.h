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
// `toggle` with its sub-record and its server table; the edit actions are left empty here (the
// sections' dialogs fill them).
class ContactSectionRows
{
public:
    using Toggle = std::function<void(const MotherObject& row, const QString& table)>;

    ContactSectionRows() = delete;

    static std::optional<QList<SubRecordRowData>> productLines(
        const Contact& contact, const Toggle& toggle);
    static std::optional<QList<SubRecordRowData>> extraInfos(
        const Contact& contact, const ReferenceDataNotifier* referenceData, const Toggle& toggle);
    static std::optional<QList<SubRecordRowData>> communications(
        const Contact& contact, const Toggle& toggle);
    static std::optional<QList<SubRecordRowData>> addresses(
        const Contact& contact, const Toggle& toggle);
    static std::optional<QList<SubRecordRowData>> relations(
        const Contact& contact, const Toggle& toggle);
    static std::optional<QList<SubRecordRowData>> companies(
        const Contact& contact, const Toggle& toggle);
};
