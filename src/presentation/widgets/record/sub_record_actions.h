#pragma once

#include "data/models/address.h"
#include "data/models/communication.h"
#include "data/models/contact_company.h"
#include "data/models/extra_info.h"
#include "data/models/item_resource.h"
#include "data/models/relation.h"
#include "data/services/write_action.h"
#include "presentation/widgets/record/section_rows.h"
#include "presentation/widgets/record/sub_record_owner.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class AppContainer;
class GeneralTabOperations;
class WorkEntry;

class QWidget;

// The add and edit actions of a general tab's sub-record sections: each opens the kind's
// editor over the tab and, once it is confirmed, closes it and saves the row whole to its table
// through the tab's operations (which reload the record after a success). A failed save offers
// to open the editor again with what was typed. What differs between owners (contact, company)
// comes from the owner policy, taken anew from the tab's record each time an editor opens.
class SubRecordActions : public QObject
{
    Q_OBJECT
public:
    SubRecordActions(AppContainer* container, GeneralTabOperations* operations,
        std::function<SubRecordOwner()> owner, QWidget* dialogParent);

    void addAddress();
    void addCommunication();
    void addExtraInfo();
    void addCompanyLink();
    void addRelation();
    void addProductLine();
    // Opens the editor of `row`'s kind on it.
    void edit(const MotherObject& row);

    void editAddress(Address address, bool isNew);
    void editCommunication(Communication communication, bool isNew);
    void editExtraInfo(ExtraInfo info, bool isNew);
    void editCompanyLink(ContactCompany link, bool isNew);
    void editRelation(Relation relation, bool isNew);
    void editProductLine(ItemResource line, bool isNew);

    // The actions of the sections' rows: the pencil opens the row's editor, the bin or the
    // restore arrow runs the soft delete or restore of the tab's operations.
    SectionRows::Actions rowActions();

    // The editor on show, or null.
    QDialog* currentDialog() const { return m_current; }
    // The user typed in the editor on show: its entry in the list of unsaved work says so.
    void markTyped();

signals:
    void dialogOpened(QDialog* dialog);

private:
    // Shows `dialog` and saves what it answers to `table`; a failed or unconfirmed save offers
    // `reopen` with what was typed, whose save goes under the same key (write_key.h).
    template<typename Dialog, typename Reopen>
    QCoro::Task<> _run(Dialog* dialog, QString table, Reopen reopen);

    AppContainer* m_container;
    GeneralTabOperations* m_operations;
    std::function<SubRecordOwner()> m_owner;
    QWidget* m_dialogParent;
    QPointer<QDialog> m_current;
    QPointer<WorkEntry> m_currentWork;
    // The save that a reopened editor takes up: set while reopen runs.
    std::optional<WriteAction> m_reopenedWrite;
};
