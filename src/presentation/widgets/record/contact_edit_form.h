#pragma once

#include "presentation/widgets/record/contact_form_values.h"

#include <QWidget>

class ChoiceBox;
class ContactFormState;
class DateField;
class EditField;
class LocaleNotifier;
class ReferenceDataNotifier;
class SiteRoomChoices;

// The edit form of the card "Informations du Contact": "No Dossier" and "Statut"; "Nom" and
// "Prénom"; "Genre" and "Date de naissance"; "Téléphone" and "Courriel"; "Rue" (two thirds) and
// "Ville"; "Code Postal", "Province" and "Pays"; "Site" and "Local"; "Note". The texts are its
// own; the choices are the tab's pending ones, the statuses named in `locale`'s language. It
// validates nothing.
class ContactEditForm : public QWidget
{
    Q_OBJECT
public:
    ContactEditForm(ContactFormState* state, const ReferenceDataNotifier* referenceData,
        const LocaleNotifier* locale, QWidget* parent = nullptr);

    ContactTexts texts() const;
    // Sets every text, with no selection; not an edit.
    void setTexts(const ContactTexts& texts);
    // Fills the dropdowns again from the reference data and shows the pending choices.
    void refreshChoices();

    EditField* field(const QString& label) const;
    ChoiceBox* statusBox() const { return m_status; }
    ChoiceBox* sexBox() const { return m_sex; }
    DateField* birthDateField() const { return m_birthDate; }

signals:
    // The user changed a text or a choice.
    void edited();

private:
    EditField* _field(const QString& label);
    void _showSelections();

    ContactFormState* m_state;
    const ReferenceDataNotifier* m_referenceData;
    const LocaleNotifier* m_locale;
    EditField* m_chartno;
    EditField* m_lastname;
    EditField* m_firstname;
    EditField* m_phone;
    EditField* m_email;
    EditField* m_street;
    EditField* m_city;
    EditField* m_postalCode;
    EditField* m_province;
    EditField* m_country;
    EditField* m_note;
    ChoiceBox* m_status;
    ChoiceBox* m_sex;
    DateField* m_birthDate;
    SiteRoomChoices* m_siteRoom;
};
