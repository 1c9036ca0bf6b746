#pragma once

#include "presentation/widgets/record/record_icons.h"

#include <QByteArray>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

// The left column's head of a contact's or company's general tab: the name, the photo in a
// 120-pixel circle (the placeholder icon when there is none or it does not decode) with the
// pencil that picks a new one, the active line ("Client Actif", "Entreprise Inactive"...) in
// green or red, and the box "DÉTAILS DU DOSSIER" ("Créé le", "Par", "Mis à jour").
class RecordHeader : public QWidget
{
    Q_OBJECT
public:
    struct Values
    {
        QString name;
        std::optional<QByteArray> photo;
        bool active = true;
        QString activeText;
        QString created;
        QString creator;
        QString updated;
    };

    explicit RecordHeader(RecordIcons::Kind placeholder, QWidget* parent = nullptr);

    void show(const Values& values);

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
