#pragma once

#include "data/models/address.h"
#include "presentation/widgets/record/sub_record_dialog.h"
#include "presentation/widgets/record/sub_record_owner.h"

class EditField;

// The editor of one address ("Ajouter Adresse" / "Modifier Adresse"): "Rue", "Ville", "Code
// Postal", "Province" and the note, seeded from the address. It checks nothing; result() is the
// address with the five texts as typed and, when the owner stamps it, update_date now.
class AddressDialog : public SubRecordDialog
{
    Q_OBJECT
public:
    AddressDialog(const SubRecordOwner& owner, Address address, bool isNew, QWidget* parent);

    // A new address of `owner`.
    static Address newAddress(const SubRecordOwner& owner);

    Address result() const;
    EditField* field(const QString& label) const;

private:
    Address m_address;
    bool m_stampsUpdate;
    QList<EditField*> m_fields;
};
