#pragma once

#include <QWidget>

class Contact;
class QLabel;
class QPushButton;
class ReferenceDataNotifier;

// The left column's head of a contact's general tab: the full name, the photo in a 120-pixel
// circle (a person icon when there is none or it does not decode) with the pencil that picks a
// new one, "Client Actif" or "Client Inactif", and the box "DÉTAILS DU DOSSIER" ("Créé le",
// "Par", "Mis à jour").
class ContactHeader : public QWidget
{
    Q_OBJECT
public:
    explicit ContactHeader(QWidget* parent = nullptr);

    void show(const Contact& contact, const ReferenceDataNotifier* referenceData);

    QString fullname() const;
    QString activeText() const;
    QString creator() const;
    bool showsPhoto() const;
    QPushButton* photoButton() const { return m_photoButton; }

signals:
    // The photo's pencil was pressed.
    void pickPhotoRequested();

private:
    class PhotoCircle;

    QLabel* m_name;
    PhotoCircle* m_photo;
    QPushButton* m_photoButton;
    QLabel* m_active;
    QLabel* m_created;
    QLabel* m_creator;
    QLabel* m_updated;
};
