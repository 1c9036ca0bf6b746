#pragma once

#include "data/models/extra_info.h"
#include "data/models/reference_data.h"
#include "presentation/widgets/record/sub_record_row_data.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Contact;
class Entity;
class MotherObject;
class ReferenceDataNotifier;

// The rows of a record's sub-record sections, in the order the record holds them; none when
// the record does not carry that list. Each row's deactivate-or-restore action calls `toggle`
// with its sub-record and its server table, its edit action `edit` with its sub-record. How a
// row words its texts depends on the tab that shows it (Style).
class SectionRows
{
public:
    // How the extra information's row title is worded.
    enum class InfoTitle {
        // The interface-language name of the type whose alias is the description, else the
        // description translated.
        typeName,
        // The description translated.
        translated,
        // The description as stored, "Info" when there is none.
        stored,
    };

    struct Style
    {
        // The product line's subtitle names the line's company and a total trails it.
        bool productLineTotals = true;
        // The notes of addresses and extra information trail their rows.
        bool trailingNotes = true;
        // The communication's kind is translated in its subtitle (otherwise shown raw).
        bool translatedKinds = true;
        InfoTitle infoTitle = InfoTitle::typeName;
        // The resource of the types the titles are looked up among (InfoTitle::typeName).
        QString infoTypeResource;
        // See SubRecordRowData::textsInert.
        bool textsInert = false;

        static Style ofContact();
        static Style ofCompany();
        static Style ofProduct();
    };

    using Toggle = std::function<void(const MotherObject& row, const QString& table)>;
    using Edit = std::function<void(const MotherObject& row)>;
    struct Actions
    {
        Toggle toggle;
        Edit edit;
    };

    SectionRows() = delete;

    // The favourite lines only (tickler 1) unless `showAll`; a line is inactive when its
    // is_deleted is 1.
    static std::optional<QList<SubRecordRowData>> productLines(
        const Entity& record, bool showAll, const Style& style, const Actions& actions);
    // The title of one line of extra information as the sections show it: by `style`, its
    // type's name in `language`, else its description translated.
    static QString extraInfoTitle(const ExtraInfo& info, const Style& style,
        const std::optional<ReferenceData>& bundle, const QString& language);
    // The titles are translated into `language`.
    static std::optional<QList<SubRecordRowData>> extraInfos(const Entity& record,
        const ReferenceDataNotifier* referenceData, const Style& style, const Actions& actions,
        const QString& language);
    // The kinds are translated into `language` (Style::translatedKinds).
    static std::optional<QList<SubRecordRowData>> communications(
        const Entity& record, const Style& style, const Actions& actions, const QString& language);
    static std::optional<QList<SubRecordRowData>> addresses(
        const Entity& record, const Style& style, const Actions& actions);
    static std::optional<QList<SubRecordRowData>> relations(
        const Contact& contact, const Actions& actions);
    static std::optional<QList<SubRecordRowData>> companies(
        const Contact& contact, const Actions& actions);
};
