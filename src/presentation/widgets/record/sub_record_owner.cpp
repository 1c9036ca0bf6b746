#include "presentation/widgets/record/sub_record_owner.h"

#include "data/models/contact.h"
#include "data/models/user.h"
#include "utils/helper.h"

SubRecordOwner SubRecordOwner::ofContact(const Contact& contact, std::function<void()> markDirty)
{
    SubRecordOwner owner;
    owner.id = contact.id.value_or(0);
    owner.idClient = contact.idClient;
    owner.displayName = contact.getFullname();
    owner.resource = QStringLiteral("person");
    owner.extraInfoResource = QStringLiteral("ex_person");
    owner.productEntryResource = QStringLiteral("product_person");
    owner.extraInfoTypeResource = QStringLiteral("ex_person");
    owner.addressNoteLabel = QStringLiteral("Note (ex: Domicile, Bureau)");
    owner.communicationCount = contact.lstCommunication ? int(contact.lstCommunication->size()) : 0;
    owner.companyLinkCount = contact.lstContactCompany ? int(contact.lstContactCompany->size()) : 0;
    owner.markDirty = std::move(markDirty);
    return owner;
}

NewRowStamp NewRowStamp::forOwner(const SubRecordOwner& owner)
{
    return { owner.idClient, QDateTime::currentDateTime(), Helper::connectedUser().id.value_or(0) };
}
