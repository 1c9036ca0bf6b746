/*
 * Edits a private copy of an address through five text fields. The constructor seeds the fields
 * from that copy, and result() lays their texts over it, so whatever the fields don't show is
 * carried through unchanged. The fields sit in one list whose positions are named by an enum,
 * which both the layout and result() rely on.
 */
#include "presentation/widgets/record/address_dialog.h"

#include "presentation/kit/edit_field.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
struct AddressField
{
    // These values index m_fields, so their order must match the seeds in the constructor.
    // Swapping two of them on one side only would save a city as a street, for instance.
    enum { street, city, postalCode, province, note };
};
} // namespace

AddressDialog::AddressDialog(
    const SubRecordOwner& owner, Address address, bool isNew, QWidget* parent)
    : SubRecordDialog(
        isNew ? QStringLiteral("Ajouter Adresse") : QStringLiteral("Modifier Adresse"), parent)
    , m_address(std::move(address))
    , m_stampsUpdate(owner.stampsAddressAndInfo)
{
    // Reads m_address, since the `address` parameter has already been moved from.
    const std::pair<QString, std::optional<QString>> seeds[] = {
        { QStringLiteral("Rue"), m_address.street },
        { QStringLiteral("Ville"), m_address.city },
        { QStringLiteral("Code Postal"), m_address.postalCode },
        { QStringLiteral("Province"), m_address.province },
        { owner.addressNoteLabel, m_address.note },
    };
    for (const auto& [label, value] : seeds) {
        auto* field = new EditField(label);
        field->setText(value.value_or(QString()));
        // Connected after the text is set, so seeding never marks the owner dirty.
        if (owner.markDirty)
            connect(field, &EditField::edited, this, owner.markDirty);
        m_fields.append(field);
    }
    column()->addWidget(m_fields[AddressField::street]);
    column()->addWidget(m_fields[AddressField::city]);
    auto* pair = new QHBoxLayout;
    pair->addWidget(m_fields[AddressField::postalCode]);
    pair->addWidget(m_fields[AddressField::province]);
    column()->addLayout(pair);
    column()->addWidget(m_fields[AddressField::note]);
    applyLook();
}

Address AddressDialog::newAddress(const SubRecordOwner& owner)
{
    Address address = NewRowStamp::forOwner(owner).newRow<Address>();
    address.resource = owner.resource;
    address.idResource = owner.id;
    return address;
}

Address AddressDialog::result() const
{
    Address address = m_address;
    // A text that was absent and left blank comes back as an empty string, not as no value.
    address.street = m_fields[AddressField::street]->text();
    address.city = m_fields[AddressField::city]->text();
    address.postalCode = m_fields[AddressField::postalCode]->text();
    address.province = m_fields[AddressField::province]->text();
    address.note = m_fields[AddressField::note]->text();
    if (m_stampsUpdate)
        address.updateDate = QDateTime::currentDateTime();
    return address;
}

EditField* AddressDialog::field(const QString& label) const
{
    // The note's label comes from the owner, so it must be looked up by that text. An unknown
    // label gives nullptr.
    for (EditField* field : m_fields) {
        if (field->label() == label)
            return field;
    }
    return nullptr;
}
