#pragma once

#include "data/models/json.h"

#include <QMap>
#include <QWidget>

#include <optional>

class ChoiceBox;
class Company;
class EditField;
class LocaleNotifier;
class ReferenceDataNotifier;

// The edit form of the card "Informations de l'Entreprise": "Nom de l'entreprise" (three fifths)
// beside the status dropdown "Statut"; "Téléphone" beside "Courriel"; "Rue" (two thirds) beside
// "Ville"; "Note". The dropdown offers the active "company" statuses of the reference data by
// their name in `locale`'s language, their French name being the value; a status that is none
// of them shows no selection and stays the pending one. It validates nothing.
class CompanyEditForm : public QWidget
{
    Q_OBJECT
public:
    CompanyEditForm(const ReferenceDataNotifier* referenceData, const LocaleNotifier* locale,
        QWidget* parent = nullptr);

    // The six texts and the pending status from `company`, with no selection; not an edit.
    void reset(const Company& company);
    // Fills the dropdown again from the reference data.
    void refreshStatuses();
    // "name", "status", "phone", "email", "street", "city", "note", in that order: the texts as
    // typed (an empty field gives an empty text) and the pending status (null when none).
    Json editKeys() const;

    EditField* field(const QString& label) const;
    ChoiceBox* statusBox() const { return m_status; }

signals:
    // The user changed a text or chose a status.
    void edited();

private:
    EditField* _field(const char* key, const QString& label);

    const ReferenceDataNotifier* m_referenceData;
    const LocaleNotifier* m_locale;
    QMap<QString, EditField*> m_byKey;
    ChoiceBox* m_status;
    std::optional<QString> m_selectedStatus;
};
