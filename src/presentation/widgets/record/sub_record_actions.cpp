/*
 * Opens the modal editor of one sub-record and, when it is accepted, saves the row it gives back.
 * An add method builds a new row and passes it to the matching edit method, which creates the
 * dialog and starts _run() on it as a detached coroutine. _run() tracks typed work, waits for the
 * answer and calls saveSubItem() with two callbacks: one opens the editor again, the other gives a
 * stored id to the typed row. m_reopenedWrite carries the write action from a reopening into the
 * next _run().
 */
#include "presentation/widgets/record/sub_record_actions.h"

#include "data/providers/app_container.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/unsaved_work_list.h"
#include "data/providers/work_entry.h"

#include "presentation/kit/search_field.h"

#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/signed_in_session.h"
#include "data/services/detached_task.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/widgets/record/address_dialog.h"
#include "presentation/widgets/record/communication_dialog.h"
#include "presentation/widgets/record/company_link_dialog.h"
#include "presentation/widgets/record/extra_info_dialog.h"
#include "presentation/widgets/record/general_tab_operations.h"
#include "presentation/widgets/record/product_line_dialog.h"
#include "presentation/widgets/record/relation_dialog.h"
#include "presentation/widgets/record/type_ahead_search.h"
#include "utils/helper.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <QLabel>

#include <memory>
#include <type_traits>

namespace {
// An absent id counts as 0, so both mean a row that has not been stored.
bool isNewRow(const MotherObject& row)
{
    return row.id.value_or(0) == 0;
}
} // namespace

SubRecordActions::SubRecordActions(AppContainer* container, GeneralTabOperations* operations,
    std::function<SubRecordOwner()> owner, QWidget* dialogParent)
    : QObject(dialogParent)
    , m_container(container)
    , m_operations(operations)
    , m_owner([container, owner = std::move(owner)] {
        SubRecordOwner made = owner();
        // Filled in here, so the function passed to the constructor need not know the session;
        // whatever author it set is overwritten.
        made.author = container->signedInSession()->connectedUser().id.value_or(0);
        return made;
    })
    , m_dialogParent(dialogParent)
{ }

// The table name and `reopen` are taken by value, so that they live in the coroutine's frame
// across the waits below.
template<typename Dialog, typename Reopen>
QCoro::Task<> SubRecordActions::_run(Dialog* dialog, QString table, Reopen reopen)
{
    // The tab or the dialog may be destroyed while the coroutine waits, so both are watched and
    // tested before they are used again.
    const QPointer<SubRecordActions> self(this);
    const QPointer<Dialog> open(dialog);
    // A reopened editor saves the same action again; any other is a new one.
    const bool reopened = m_reopenedWrite.has_value();
    // Taking the action also empties the member, so one reopening serves one editor. This must run
    // before the first co_await: QCoro starts a task at once, so the value is taken while
    // reopenTyped still has it set.
    const WriteAction write
        = std::exchange(m_reopenedWrite, std::nullopt).value_or(WriteAction(m_operations));
    m_current = dialog;
    emit dialogOpened(dialog);
    // What the open dialog holds is typed work until it closes.
    const QPointer<GeneralTabOperations> operations(m_operations);
    auto* work = new WorkEntry(
        m_container->unsavedWork(), EditorKind::subRecord,
        [operations] { return operations ? operations->subItemLabel() : QString(); }, dialog);
    work->setTabId(m_operations->tabId());
    work->continueWith(write);
    // A reopened editor holds what was typed before.
    work->setUnsaved(reopened);
    m_currentWork = work;
    // Whatever the user types or picks in the editor is typed work, whichever field it is, but
    // for what is typed to search.
    for (QLineEdit* field : dialog->template findChildren<QLineEdit*>()) {
        // textEdited fires for the user's typing and not for setText(), so values the dialog fills
        // in itself do not count as typed work.
        if (!qobject_cast<SearchField*>(field->parentWidget()))
            connect(field, &QLineEdit::textEdited, work, [work] { work->setUnsaved(true); });
    }
    // textChanged also fires when code sets the text. These connections are made after the dialog
    // was built, so the text its constructor put in does not count.
    for (QTextEdit* field : dialog->template findChildren<QTextEdit*>())
        connect(field, &QTextEdit::textChanged, work, [work] { work->setUnsaved(true); });
    for (QPlainTextEdit* field : dialog->template findChildren<QPlainTextEdit*>())
        connect(field, &QPlainTextEdit::textChanged, work, [work] { work->setUnsaved(true); });
    // activated fires on a user's pick even when the same entry is picked again, and not when code
    // changes the current index.
    for (QComboBox* choice : dialog->template findChildren<QComboBox*>())
        connect(choice, &QComboBox::activated, work, [work] { work->setUnsaved(true); });
    for (QAbstractButton* box : dialog->template findChildren<QCheckBox*>())
        connect(box, &QAbstractButton::clicked, work, [work] { work->setUnsaved(true); });
    // Runs for acceptance and cancellation alike; an accepted row then lives on in `typed` below.
    connect(dialog, &QDialog::finished, work, [work] { work->setUnsaved(false); });
    const int outcome = co_await openAndAwaitResult(dialog);
    if (!self || !open || outcome != QDialog::Accepted)
        co_return;
    // What was typed, for the dialog that "ROUVRIR" opens again: bound to the row that an
    // earlier attempt of the save stored, so that the reopened dialog edits that row.
    using Row = std::decay_t<decltype(open->result())>;
    // Row is the type that the editor's own result() returns. The copy is shared by `bind` and
    // `reopenTyped`, so an id set by the first is seen by the second, and it does not depend on
    // the dialog staying alive.
    const auto typed = std::make_shared<Row>(open->result());
    std::function<void()> reopenTyped = [self, typed, reopen, write] {
        if (!self)
            return;
        // Set just before `reopen`, whose edit method reaches _run() within the same call and
        // takes the action there.
        self->m_reopenedWrite = write;
        reopen(self.data(), *typed);
        // Clears the action if no _run() took it, so that a later, unrelated editor cannot save
        // under it.
        self->m_reopenedWrite.reset();
    };
    // For example, a new row typed with id 0 and stored as 57 gets id 57 here; reopening it then
    // passes isNewRow() as false, and the editor edits row 57. A row that already has an id keeps
    // it.
    GeneralTabOperations::BindStoredId bind = [typed](int storedId) {
        if (isNewRow(*typed))
            typed->id = storedId;
    };
    // Saved after the editor has closed, and not awaited by it: the save goes on for the tab,
    // which learns at once what became of an attempt whose reply was lost.
    WriteAction saving = write;
    // A separate copy is adopted and moved away, since `reopenTyped` keeps `write` for the next
    // attempt.
    saving.adopt(self->m_operations);
    co_await self->m_operations->saveSubItem(
        *typed, table, std::move(saving), std::move(reopenTyped), std::move(bind));
}

// The entry is watched through a QPointer, so the call does nothing once it is gone or before an
// editor has opened.
void SubRecordActions::markTyped()
{
    if (m_currentWork)
        m_currentWork->setUnsaved(true);
}

SectionRows::Actions SubRecordActions::rowActions()
{
    // The rows keep these functions and may outlive this object, so each one checks `self` before
    // it acts.
    const QPointer<SubRecordActions> self(this);
    SectionRows::Actions actions;
    actions.toggle = [self](const MotherObject& row, const QString& table) {
        if (self)
            runDetached(self->m_operations->deleteSubItem(row, table),
                QStringLiteral("SubRecordActions::toggle"));
    };
    actions.edit = [self](const MotherObject& row) {
        if (self)
            self->edit(row);
    };
    return actions;
}

void SubRecordActions::addAddress()
{
    editAddress(AddressDialog::newAddress(m_owner()), true);
}

void SubRecordActions::addCommunication()
{
    editCommunication(CommunicationDialog::newCommunication(m_owner()), true);
}

void SubRecordActions::addExtraInfo()
{
    // Here the row is put together on the spot. For a contact with id 12 it has id 0, idResource
    // 12 and resource "ex_person"; the other base keys come from the stamp.
    const SubRecordOwner owner = m_owner();
    ExtraInfo info = NewRowStamp::forOwner(owner).newRow<ExtraInfo>();
    info.idResource = owner.id;
    info.resource = owner.extraInfoResource;
    editExtraInfo(info, true);
}

void SubRecordActions::addCompanyLink()
{
    editCompanyLink(CompanyLinkDialog::newLink(m_owner()), true);
}

void SubRecordActions::addRelation()
{
    editRelation(RelationDialog::newRelation(m_owner()), true);
}

void SubRecordActions::addProductLine()
{
    editProductLine(ProductLineDialog::newLine(m_owner()), true);
}

// Finds the kind by the row's dynamic type. A row of none of these kinds opens nothing. The edit
// methods take their row by value, so typing in the editor leaves the caller's row as it was.
void SubRecordActions::edit(const MotherObject& row)
{
    if (const auto* address = dynamic_cast<const Address*>(&row))
        editAddress(*address, false);
    else if (const auto* communication = dynamic_cast<const Communication*>(&row))
        editCommunication(*communication, false);
    else if (const auto* info = dynamic_cast<const ExtraInfo*>(&row))
        editExtraInfo(*info, false);
    else if (const auto* link = dynamic_cast<const ContactCompany*>(&row))
        editCompanyLink(*link, false);
    else if (const auto* relation = dynamic_cast<const Relation*>(&row))
        editRelation(*relation, false);
    else if (const auto* line = dynamic_cast<const ItemResource*>(&row))
        editProductLine(*line, false);
}

// The pattern of every edit method: create the dialog, then give _run() its table and a way to
// open the same editor again. The reopening works out `isNew` from the typed row's id instead of
// keeping the first value, because an attempt may have stored the row since.
void SubRecordActions::editAddress(Address address, bool isNew)
{
    auto* dialog = new AddressDialog(m_owner(), std::move(address), isNew, m_dialogParent);
    runDetached(_run(dialog, QStringLiteral("location.address"),
                    [](SubRecordActions* actions, const Address& typed) {
                        actions->editAddress(typed, isNewRow(typed));
                    }),
        QStringLiteral("SubRecordActions::address"));
}

void SubRecordActions::editCommunication(Communication communication, bool isNew)
{
    // The locale state is read at each opening, so a reopened editor gets the current one.
    auto* dialog = new CommunicationDialog(m_owner(), std::move(communication), isNew,
        m_container->currentLocaleProvider()->state(), m_dialogParent);
    runDetached(_run(dialog, QStringLiteral("person.communication"),
                    [](SubRecordActions* actions, const Communication& typed) {
                        actions->editCommunication(typed, isNewRow(typed));
                    }),
        QStringLiteral("SubRecordActions::communication"));
}

void SubRecordActions::editExtraInfo(ExtraInfo info, bool isNew)
{
    const SubRecordOwner owner = m_owner();
    // The owner decides which types are offered and whether an edit renews the update date: a
    // contact offers "ex_person" and renews it, a company offers "ex_company" and does not.
    const ExtraInfoDialog::Kind kind { QStringLiteral("Ajouter Info"),
        QStringLiteral("Modifier Info"), QStringLiteral("Enregistrer"), owner.extraInfoTypeResource,
        owner.markDirty, owner.stampsAddressAndInfo };
    auto* dialog = new ExtraInfoDialog(kind, std::move(info), isNew,
        m_container->records()->referenceDataNotifierProvider()->state().bundle,
        Helper::languageOf(m_container), m_dialogParent);
    runDetached(_run(dialog, QStringLiteral("public.extra_info"),
                    [](SubRecordActions* actions, const ExtraInfo& typed) {
                        actions->editExtraInfo(typed, isNewRow(typed));
                    }),
        QStringLiteral("SubRecordActions::extraInfo"));
}

void SubRecordActions::editCompanyLink(ContactCompany link, bool isNew)
{
    auto* dialog = new CompanyLinkDialog(m_owner(), std::move(link), isNew,
        m_container->records()->referenceDataNotifierProvider()->state().bundle,
        Helper::languageOf(m_container), m_container->records()->entityApiServiceProvider(),
        m_dialogParent);
    // Set before _run() shows the dialog, so that the first search already has its reporter.
    dialog->search()->setFailureReporter(m_container->failureReporter());
    runDetached(_run(dialog, QStringLiteral("person.contact_company"),
                    [](SubRecordActions* actions, const ContactCompany& typed) {
                        actions->editCompanyLink(typed, isNewRow(typed));
                    }),
        QStringLiteral("SubRecordActions::companyLink"));
}

void SubRecordActions::editRelation(Relation relation, bool isNew)
{
    auto* dialog = new RelationDialog(m_owner(), std::move(relation), isNew,
        m_container->records()->entityApiServiceProvider(), m_dialogParent);
    dialog->search()->setFailureReporter(m_container->failureReporter());
    runDetached(_run(dialog, QStringLiteral("person.relation"),
                    [](SubRecordActions* actions, const Relation& typed) {
                        actions->editRelation(typed, isNewRow(typed));
                    }),
        QStringLiteral("SubRecordActions::relation"));
}

void SubRecordActions::editProductLine(ItemResource line, bool isNew)
{
    // This editor receives a function, so it reads the bundle held at the time of each call; the
    // extra information and company link editors receive the bundle held when they open.
    ReferenceDataNotifier* referenceData = m_container->records()->referenceDataNotifierProvider();
    auto* dialog = new ProductLineDialog(
        m_owner(), std::move(line), isNew,
        [referenceData] { return referenceData->state().bundle; }, Helper::languageOf(m_container),
        m_container->records()->entityApiServiceProvider(), m_dialogParent);
    dialog->search()->setFailureReporter(m_container->failureReporter());
    runDetached(_run(dialog, QStringLiteral("product.item_resource"),
                    [](SubRecordActions* actions, const ItemResource& typed) {
                        actions->editProductLine(typed, isNewRow(typed));
                    }),
        QStringLiteral("SubRecordActions::productLine"));
}
