#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class Company;
class Contact;

// Who the sub-records of a general tab belong to, and what differs between owners: the keys
// that name the owner in each kind of row, its display name as the rows carry it, and its
// counts that a new row's "ordre" is taken from. The sections and their dialogs read only this,
// never the owner's record.
struct SubRecordOwner
{
    int id = 0;
    int idClient = 0;
    // The signed-in user, who creates the owner's new rows (0 for none).
    int author = 0;
    // Written into the rows as "resource_name", "contact_name", "contacta_name"; none leaves
    // an edited product line its own.
    std::optional<QString> displayName;
    // "resource" of the owner's addresses, communications and product lines.
    QString resource;
    // "resource" of the owner's extra information.
    QString extraInfoResource;
    // "resource" of the information entries of the owner's product lines.
    QString productEntryResource;
    // The kinds of extra information offered: the types whose "resource" is this.
    QString extraInfoTypeResource;
    QString addressNoteLabel;
    // The number of communications the owner carries (a list that was not read counts none).
    int communicationCount = 0;
    // The number of company links the owner carries.
    int companyLinkCount = 0;
    // Whether saving an edited address or extra information sets its "update_date" to now
    // (otherwise it keeps the one it was read with).
    bool stampsAddressAndInfo = true;
    // Whether a new communication starts with "id_user", "priority" and "isnot_modifiable" 0
    // (otherwise they stay absent).
    bool zeroesNewCommunication = true;
    // Whether every communication save writes the owner's name as its "resource_name"
    // (otherwise a communication keeps the name it was created with).
    bool renamesCommunication = true;
    // Whether typing in "Quantité", "Prix Unitaire" and "Description / Note" of a product line
    // marks the tab's general part as changed.
    bool productLineMarksDirty = false;
    // The tooltip of the product line's favourite mark; none when empty.
    QString favouriteTooltip;
    // Marks the tab's general part as changed (the dialogs' edit fields call it).
    std::function<void()> markDirty;

    // A contact's values.
    static SubRecordOwner ofContact(const Contact& contact, std::function<void()> markDirty);
    // A company's values.
    static SubRecordOwner ofCompany(const Company& company, std::function<void()> markDirty);
};

// What every new sub-record starts with: id 0, the owner's tenant, not deleted, created and
// updated `now` by the signed-in user.
struct NewRowStamp
{
    int idClient = 0;
    QDateTime now;
    int useridCreate = 0;

    // The stamp of a row created now for `owner` by its author.
    static NewRowStamp forOwner(const SubRecordOwner& owner);

    // A new row of kind T with the stamp's base keys, every other key absent.
    template<typename T> T newRow() const
    {
        T row;
        row.id = 0;
        row.idClient = idClient;
        row.isDeleted = 0;
        row.createDate = now;
        row.updateDate = now;
        row.useridCreate = useridCreate;
        return row;
    }
};
