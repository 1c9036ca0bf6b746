/*
 * Holds the choices not yet saved and tells its listeners of each change through one changed()
 * signal. A setter stores first and emits last, so listeners read the finished state, and it emits
 * even when the value is the same as before.
 */
#include "presentation/widgets/record/contact_form_state.h"

#include "data/models/contact.h"

ContactFormState::ContactFormState(const Contact& contact, QObject* parent)
    : QObject(parent)
    , m_selections(ContactSelections::of(contact))
    , m_photo(contact.bytePhotos)
{ }

void ContactFormState::setStatus(const QString& status)
{
    m_selections.status = status;
    emit changed();
}

void ContactFormState::setSex(const QString& sex)
{
    m_selections.sex = sex;
    emit changed();
}

void ContactFormState::setBirthDate(const QDate& date)
{
    m_selections.birthDate = date;
    emit changed();
}

void ContactFormState::setSite(int siteId)
{
    // The room is dropped before the signal, so no listener sees the new site with the old room.
    // This happens even if the id is the same: with site 3 and room 7, setSite(3) leaves no room.
    m_selections.siteId = siteId;
    m_selections.localId.reset();
    emit changed();
}

void ContactFormState::setLocal(int localId)
{
    m_selections.localId = localId;
    emit changed();
}

void ContactFormState::setPhoto(const QByteArray& photo)
{
    m_photo = photo;
    emit changed();
}

void ContactFormState::resetSelections(const Contact& contact)
{
    m_selections = ContactSelections::of(contact);
    emit changed();
}

void ContactFormState::resetLocation(const Contact& contact)
{
    m_selections.siteId = contact.idSite;
    m_selections.localId = contact.idLocal;
    emit changed();
}
