/*
 * Turns a contact or a company into the plain values that the sub-record editors work from, and
 * stamps new rows from them. Both factories leave `author` at 0; SubRecordActions fills it in
 * before forOwner() copies it into a stamp.
 */
#include "presentation/widgets/record/sub_record_owner.h"

#include "data/models/company.h"
#include "data/models/contact.h"

SubRecordOwner SubRecordOwner::ofContact(const Contact& contact, std::function<void()> markDirty)
{
    SubRecordOwner owner;
    // An owner without an id gives 0.
    owner.id = contact.id.value_or(0);
    owner.idClient = contact.idClient;
    owner.displayName = contact.getFullname();
    owner.resource = QStringLiteral("person");
    owner.extraInfoResource = QStringLiteral("ex_person");
    owner.productEntryResource = QStringLiteral("product_person");
    owner.extraInfoTypeResource = QStringLiteral("ex_person");
    owner.addressNoteLabel = QStringLiteral("Note (ex: Domicile, Bureau)");
    // A list that is absent counts as 0, the same as an empty one.
    owner.communicationCount = contact.lstCommunication ? int(contact.lstCommunication->size()) : 0;
    owner.companyLinkCount = contact.lstContactCompany ? int(contact.lstContactCompany->size()) : 0;
    owner.favouriteTooltip = QStringLiteral("Marquer comme favori (visible dans l'onglet général)");
    owner.markDirty = std::move(markDirty);
    return owner;
}

SubRecordOwner SubRecordOwner::ofCompany(const Company& company, std::function<void()> markDirty)
{
    SubRecordOwner owner;
    owner.id = company.id.value_or(0);
    owner.idClient = company.idClient;
    owner.displayName = company.name;
    owner.resource = QStringLiteral("company");
    owner.extraInfoResource = QStringLiteral("ex_company");
    owner.productEntryResource = QStringLiteral("product_company");
    owner.extraInfoTypeResource = QStringLiteral("ex_company");
    owner.addressNoteLabel = QStringLiteral("Note (ex: Bureau, Siège)");
    // Active and inactive ones alike.
    owner.communicationCount = company.lstCommunication ? int(company.lstCommunication->size()) : 0;
    // The struct's defaults are the contact's behaviour, so the company sets its differences here.
    // Its favourite tooltip stays empty and its company link count 0.
    owner.stampsAddressAndInfo = false;
    owner.zeroesNewCommunication = false;
    owner.renamesCommunication = false;
    owner.productLineMarksDirty = true;
    owner.markDirty = std::move(markDirty);
    return owner;
}

// The clock is read once per stamp, so a new row's createDate and updateDate are equal.
NewRowStamp NewRowStamp::forOwner(const SubRecordOwner& owner)
{
    return { owner.idClient, QDateTime::currentDateTime(), owner.author };
}
