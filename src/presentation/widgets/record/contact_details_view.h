#pragma once

#include <QMap>
#include <QWidget>

class Contact;
class InfoRow;
class ReferenceDataNotifier;

// The read-only content of the card "Informations du Contact", in lines separated by thin
// dividers: "Dossier", "Date de naissance", "Statut"; "Nom", "Prénom", "Genre"; "Téléphone",
// "Courriel"; "Rue" (two thirds) and "Ville", then "Code Postal", "Province", "Pays"; "Site",
// "Local"; "Note".
class ContactDetailsView : public QWidget
{
    Q_OBJECT
public:
    explicit ContactDetailsView(QWidget* parent = nullptr);

    void show(const Contact& contact, const ReferenceDataNotifier* referenceData);
    InfoRow* row(const QString& label) const { return m_rows.value(label); }

private:
    QMap<QString, InfoRow*> m_rows;
};
