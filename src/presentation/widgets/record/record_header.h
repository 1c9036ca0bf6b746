#pragma once

#include "presentation/kit/app_icon.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

// The left column's head of a general tab: the name, the photo in a 120-pixel circle (the
// placeholder icon when there is none or it does not decode), for a contact or a company with
// the pencil that picks a new one and the active line ("Client Actif", "Entreprise
// Inactive"...) in green or red; then a framed box of labelled values (the record's details).
class RecordHeader : public QWidget
{
    Q_OBJECT
public:
    struct Look
    {
        AppIcon::Symbol placeholder;
        // The photo's pencil and the active line.
        bool photoPencil;
        bool activeLine;
        // The box's heading; none when empty.
        QString boxTitle;
        QStringList boxLabels;
        // A divider before the box's last line.
        bool dividerBeforeLast;
    };
    // A contact's or company's look: "DÉTAILS DU DOSSIER" with "Créé le", "Par" and, after a
    // divider, "Mis à jour".
    static Look ownerLook(AppIcon::Symbol placeholder);

    struct Values
    {
        QString name;
        std::optional<QByteArray> photo;
        bool active = true;
        QString activeText;
        // In the order of the look's labels.
        QStringList boxValues;
    };

    explicit RecordHeader(const Look& look, QWidget* parent = nullptr);

    void show(const Values& values);

    QString fullname() const;
    QString activeText() const;
    QString boxValue(const QString& label) const;
    QString creator() const { return boxValue(QStringLiteral("Par")); }

signals:
    // The photo's pencil was pressed.
    void pickPhotoRequested();

private:
    class PhotoCircle;

    QWidget* _box(const Look& look);

    QLabel* m_name;
    PhotoCircle* m_photo;
    QPushButton* m_photoButton;
    QLabel* m_active;
    QStringList m_boxLabels;
    QList<QLabel*> m_boxValues;
};
