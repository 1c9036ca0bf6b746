#pragma once

#include "presentation/widgets/record/contact_form_values.h"

#include <QObject>

// The pending choices and photo of a contact's general tab, shared by its two edit forms.
// Taken from the contact when the tab is created and again by each form's reset; reloads and
// saves leave them alone.
class ContactFormState : public QObject
{
    Q_OBJECT
public:
    explicit ContactFormState(const Contact& contact, QObject* parent = nullptr);

    const ContactSelections& selections() const { return m_selections; }
    const std::optional<QByteArray>& photo() const { return m_photo; }

    void setStatus(const QString& status);
    void setSex(const QString& sex);
    void setBirthDate(const QDate& date);
    // Another site forgets the room.
    void setSite(int siteId);
    void setLocal(int localId);
    void setPhoto(const QByteArray& photo);
    // The contact's status, sex, birth date, site and room again; the photo stays.
    void resetSelections(const Contact& contact);
    // The contact's site and room again; the other choices and the photo stay.
    void resetLocation(const Contact& contact);

signals:
    void changed();

private:
    ContactSelections m_selections;
    std::optional<QByteArray> m_photo;
};
