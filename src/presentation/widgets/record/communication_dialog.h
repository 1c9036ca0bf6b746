#pragma once

#include "data/models/communication.h"
#include "presentation/widgets/record/sub_record_dialog.h"
#include "presentation/widgets/record/sub_record_owner.h"

#include <QLocale>

class ChoiceBox;
class EditField;

// The editor of one communication ("Ajouter Communication" / "Modifier Communication"): the
// kind ("Type"), labelled in `language`, "Valeur" and "Note". A kind that is none of the six
// shows as "other" and is kept unless the user picks one. It checks nothing.
class CommunicationDialog : public SubRecordDialog
{
    Q_OBJECT
public:
    CommunicationDialog(const SubRecordOwner& owner, Communication communication, bool isNew,
        const QLocale& language, QWidget* parent);

    // The six kinds, in the order the dropdown offers them.
    static const QStringList& kinds();
    // The label of a kind in `language` (English for a language without texts; the kind itself
    // for a kind that is none of the six).
    static QString getLabel(const QString& key, const QLocale& language);
    // A new communication of `owner`; its "ordre" is the owner's count of communications.
    static Communication newCommunication(const SubRecordOwner& owner);

    Communication result() const;
    ChoiceBox* kindBox() const { return m_kind; }
    EditField* valueField() const { return m_value; }
    EditField* noteField() const { return m_note; }

private:
    Communication m_communication;
    std::optional<QString> m_resourceName;
    QString m_chosenKind;
    ChoiceBox* m_kind;
    EditField* m_value;
    EditField* m_note;
};
