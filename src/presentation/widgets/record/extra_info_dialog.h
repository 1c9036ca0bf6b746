#pragma once

#include "data/models/extra_info.h"
#include "presentation/widgets/record/sub_record_dialog.h"
#include "presentation/widgets/record/type_choices.h"

#include <functional>

class ChoiceBox;
class EditField;
class DateField;
class ReferenceData;

// The editor of one piece of extra information: "Description" (the kinds of the reference data's
// types, plus the row's own description when it is none of them), "Valeur", "Note" and "Date".
// It checks nothing. The owner's sections and the product lines' entries use it with their own
// texts and types (Kind).
class ExtraInfoDialog : public SubRecordDialog
{
    Q_OBJECT
public:
    struct Kind
    {
        QString newTitle;
        QString editTitle;
        QString acceptLabel;
        // The types offered are those of this resource.
        QString typeResource;
        // Called on every edit of "Valeur" and "Note"; none leaves the tab's marks alone.
        std::function<void()> markDirty;
        // Whether result() sets update_date to now (otherwise the row keeps its own).
        bool stampsUpdate = true;
    };

    // The descriptions offered are named in `language`.
    ExtraInfoDialog(const Kind& kind, ExtraInfo info, bool isNew,
        const std::optional<ReferenceData>& referenceData, const QString& language,
        QWidget* parent);

    // The row as edited: the chosen description (its own when none was chosen), the two texts,
    // the chosen day (none once cleared), update_date as the kind says.
    ExtraInfo result() const;

    const QList<TypeChoices::Choice>& choices() const { return m_choices; }
    ChoiceBox* descriptionBox() const { return m_description; }
    EditField* valueField() const { return m_value; }
    EditField* noteField() const { return m_note; }
    DateField* dateField() const { return m_date; }

private:
    ExtraInfo m_info;
    bool m_stampsUpdate;
    QList<TypeChoices::Choice> m_choices;
    std::optional<QString> m_chosenDescription;
    ChoiceBox* m_description;
    EditField* m_value;
    EditField* m_note;
    DateField* m_date;
};
