#pragma once

#include "presentation/widgets/record/info_grid.h"

class Contact;
class ReferenceDataNotifier;

// The read-only content of the card "Informations du Contact", in lines separated by thin
// dividers: "Dossier", "Date de naissance", "Statut"; "Nom", "Prénom", "Genre"; "Téléphone",
// "Courriel"; "Rue" (two thirds) and "Ville", then "Code Postal", "Province", "Pays"; "Site",
// "Local"; "Note".
class ContactDetailsView : public InfoGrid
{
    Q_OBJECT
public:
    explicit ContactDetailsView(QWidget* parent = nullptr);

    // Shows `contact`, its status in `language`.
    void show(const Contact& contact, const ReferenceDataNotifier* referenceData,
        const QString& language);
};
