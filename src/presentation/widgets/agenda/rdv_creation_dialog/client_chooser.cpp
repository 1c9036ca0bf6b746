/*
 * Turns typed text into a list of persons and picked persons into chips. Typing starts a timer,
 * the timer a search, and the search's answer lands in m_found, whose change signal makes
 * _showResults refill m_results and the list. Every change of the selection goes through
 * _setClients, which stores it, rebuilds the chips and emits clientsChanged. m_provisional holds
 * the ids whose records are incomplete: setProvisionalClients fills it, and pick and
 * _fetchFullContacts take ids out.
 */
#include "presentation/widgets/agenda/rdv_creation_dialog/client_chooser.h"

#include "config/themes/fixed_palette.h"
#include "data/models/entity.h"
#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/record_providers.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "data/services/entity_api_service.h"
#include "data/services/request_failure.h"
#include "data/services/run_for.h"
#include "presentation/kit/field_caption.h"
#include "presentation/kit/picker_list_keys.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/client_rules.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/quick_contact_edit_dialog.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/removable_chip.h"
#include "utils/helper.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

namespace {
// The persons the server finds for `text`; a failure is logged here, whether or not the search
// is still wanted when it ends, and passed on.
QCoro::Task<QList<Contact>> searchPersonsNamed(EntityApiService* service, QString text)
{
    try {
        const QList<std::shared_ptr<Entity>> records
            = co_await service->searchEntity(std::move(text), QStringLiteral("person"));
        QList<Contact> found;
        for (const std::shared_ptr<Entity>& record : records) {
            // Records that are not contacts are skipped, so the answer may be shorter than what
            // the server sent.
            if (const auto contact = std::dynamic_pointer_cast<Contact>(record))
                found.append(*contact);
        }
        co_return found;
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Erreur de recherche client: ") + exceptionText(error));
        throw;
    }
}
} // namespace

ClientChooser::ClientChooser(AppContainer* container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_found(new AsyncListNotifier<Contact>(AsyncValue<QList<Contact>>::data({}), this))
    , m_search(new QLineEdit(this))
    , m_resultList(new QListWidget(this))
    , m_chipBox(new QWidget(this))
    , m_chipRow(new QHBoxLayout(m_chipBox))
{
    QVBoxLayout* column = addCaptionedColumn(this, QStringLiteral("Contact(s)"));
    m_search->setPlaceholderText(QStringLiteral("Rechercher un contact"));
    column->addWidget(m_search);
    m_resultList->setFixedHeight(150);
    m_resultList->setFrameStyle(QFrame::Box | QFrame::Plain);
    QPalette border = m_resultList->palette();
    // A plain frame is drawn in the WindowText colour, so this is what makes the border grey.
    border.setColor(QPalette::WindowText, FixedPalette::grey());
    m_resultList->setPalette(border);
    m_resultList->hide();
    column->addWidget(m_resultList);
    m_chipRow->setContentsMargins(0, 0, 0, 0);
    // The stretch stays the last item of the row and keeps the chips to one side; _renderChips
    // inserts in front of it.
    m_chipRow->addStretch();
    column->addWidget(m_chipBox);
    connect(m_search, &QLineEdit::textChanged, this, &ClientChooser::_onClientSearchChanged);
    connect(m_found, &NotifierBase::changed, this, &ClientChooser::_showResults);
    // Qt asks the filter installed last first. This one must therefore be installed before
    // PickerListKeys is attached, or it would swallow Enter before a listed person could be
    // picked.
    m_search->installEventFilter(this);
    connect(PickerListKeys::attach(m_search, m_resultList), &PickerListKeys::picked, this,
        &ClientChooser::pick);
}

bool ClientChooser::eventFilter(QObject* watched, QEvent* event)
{
    // Enter belongs to the search: with no person listed it does nothing, rather than reach the
    // dialog's buttons (a listed person is picked by PickerListKeys, which sees the key first).
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ClientChooser::setProvisionalClients(const QList<Contact>& clients)
{
    // Marks of the previous selection are dropped, then each new client is marked before
    // _setClients emits, so that a listener asking isFull gets the right answer.
    m_provisional.clear();
    for (const Contact& client : clients)
        m_provisional.insert(client.id.value_or(0));
    _setClients(clients);
}

bool ClientChooser::isFull(int id) const
{
    return !m_provisional.contains(id);
}

QList<QWidget*> ClientChooser::chips() const
{
    QList<QWidget*> shown;
    for (RemovableChip* chip : m_chipBox->findChildren<RemovableChip*>(Qt::FindDirectChildrenOnly))
        shown.append(chip);
    return shown;
}

void ClientChooser::pick(int row)
{
    if (row < 0 || row >= m_results.size())
        return;
    const Contact picked = m_results.at(row);
    for (const Contact& client : m_clients) {
        // Ids are compared as optionals, so two clients without an id count as the same one.
        if (client.id == picked.id)
            return;
    }
    QList<Contact> clients = m_clients;
    clients.append(picked);
    // A person found by the search counts as a full record. The mark may still be there from a
    // provisional client with this id that was removed earlier, since removeClient leaves
    // m_provisional alone.
    m_provisional.remove(picked.id.value_or(0));
    _setClients(clients);
    m_search->clear();
    // Clearing a non-empty field already empties the results through textChanged; this call does
    // not depend on that signal.
    _setResults({});
}

void ClientChooser::removeClient(int index)
{
    if (index < 0 || index >= m_clients.size())
        return;
    QList<Contact> clients = m_clients;
    clients.removeAt(index);
    _setClients(clients);
}

// When no selected client has this id the selection stays the same, yet the chips are rebuilt and
// clientsChanged is still emitted.
void ClientChooser::replaceClient(const Contact& client)
{
    QList<Contact> clients = m_clients;
    for (Contact& selected : clients) {
        if (selected.id == client.id)
            selected = client;
    }
    _setClients(clients);
}

void ClientChooser::_showQuickContactEditDialog(int index)
{
    // The index is checked first because at() requires a valid one.
    if (index < 0 || index >= m_clients.size() || !isFull(m_clients.at(index).id.value_or(0)))
        return;
    runFor(
        this, QuickContactEditDialog::edit(m_container, m_clients.at(index), window()),
        [this](const std::optional<Contact>& saved) {
            if (!saved)
                return;
            // Matched by id rather than by index, because the selection may have changed while the
            // dialog was open.
            replaceClient(*saved);
            Helper::showToaster(ToasterColor::green, QStringLiteral("Contact mis à jour"));
        },
        QStringLiteral("quickEdit"));
}

QCoro::Task<> ClientChooser::_fetchFullContacts()
{
    QList<int> ids;
    for (const Contact& client : m_clients) {
        // Clients without a stored id cannot be read: of the ids none, 0 and 7, only 7 is asked
        // for.
        if (client.id.value_or(0) >= 1)
            ids.append(*client.id);
    }
    if (ids.isEmpty())
        co_return;
    // The chooser may be deleted while the reads are running, so after the first co_await its
    // members are reached only through this pointer, once it has been checked.
    QPointer<ClientChooser> self(this);
    EntityApiService* service = m_container->records()->entityApiServiceProvider();
    // Every read starts at once; the answers are then taken in the order of the ids.
    std::vector<QCoro::Task<std::shared_ptr<Entity>>> reads;
    for (int id : ids)
        reads.push_back(service->getSimpleEntity(QStringLiteral("person"), id));
    QList<Contact> fetched;
    try {
        for (QCoro::Task<std::shared_ptr<Entity>>& read : reads) {
            const std::shared_ptr<Entity> record = co_await std::move(read);
            if (const auto contact = std::dynamic_pointer_cast<Contact>(record))
                fetched.append(*contact);
        }
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Erreur lors de la récupération des détails contacts : ")
            + exceptionText(error));
        co_return;
    }
    if (!self || fetched.isEmpty())
        co_return;
    // The marks go before _setClients, so listeners of clientsChanged already see these clients as
    // full.
    for (const Contact& full : fetched)
        self->m_provisional.remove(full.id.value_or(0));
    // Merges into the selection as it is now, not as it was when the reads began: a client removed
    // meanwhile does not come back and one added meanwhile is kept.
    self->_setClients(ClientRules::mergeFullContacts(self->m_clients, fetched));
}

void ClientChooser::_onClientSearchChanged(const QString& text)
{
    const QString taken = text.trimmed();
    // One or two characters start no search and leave the list as it is; only an empty field
    // clears it.
    if (taken.size() < minimumSearchLength) {
        if (taken.isEmpty())
            _setResults({});
        return;
    }
    // Each change starts its own timer, and only one whose text is still in the field searches.
    // Typing "mar" and then "mart" within 300 ms lets the first timer end without a search.
    QTimer::singleShot(searchPause, this, [this, taken] {
        if (m_search->text().trimmed() == taken)
            runDetached(_performClientSearch(taken), QStringLiteral("ClientChooser::search"));
    });
}

QCoro::Task<> ClientChooser::_performClientSearch(QString text)
{
    EntityApiService* service = m_container->records()->entityApiServiceProvider();
    // False: a newer search or a cleared list overtook this one, or the chooser is gone.
    if (!co_await m_found->reload(searchPersonsNamed(service, std::move(text))))
        co_return;
    const AsyncValue<QList<Contact>>& found = m_found->state();
    if (found.hasError())
        m_container->failureReporter()->report(
            RequestFailure::fromText(found.error()), QStringLiteral("La recherche a échoué"));
}

void ClientChooser::_setResults(QList<Contact> results)
{
    // An answer still on its way belongs to a search the results no longer follow.
    m_found->dropPendingLoad();
    m_found->setState(AsyncValue<QList<Contact>>::data(std::move(results)));
}

// List rows and m_results are filled together in the same order, which is what lets pick use a row
// as an index. A state without a value empties and hides the list.
void ClientChooser::_showResults()
{
    const AsyncValue<QList<Contact>>& found = m_found->state();
    if (found.isLoading())
        return;
    m_results = found.valueOrNull().value_or(QList<Contact>());
    m_resultList->clear();
    for (const Contact& result : m_results)
        m_resultList->addItem(result.getFullname());
    m_resultList->setVisible(!m_results.isEmpty());
}

void ClientChooser::_setClients(QList<Contact> clients)
{
    m_clients = std::move(clients);
    // m_clients must be set first: the chips are built from it, and listeners of clientsChanged
    // may read clients().
    _renderChips();
    emit clientsChanged();
}

void ClientChooser::_renderChips()
{
    // Deleted at once, not later, so that chips() does not return old chips next to the new ones.
    for (QWidget* chip : chips())
        delete chip;
    for (qsizetype i = 0; i < m_clients.size(); ++i) {
        auto* chip = new RemovableChip(m_clients.at(i).getFullname(), m_chipBox);
        // The index stays valid because any change of the selection rebuilds all chips with new
        // indexes.
        const int index = static_cast<int>(i);
        connect(chip, &RemovableChip::removeRequested, this, [this, index] {
            // Queued: the chip is deleted while the selection is shown again.
            QTimer::singleShot(0, this, [this, index] { removeClient(index); });
        });
        // Inserts just before the stretch: with two chips in place the count is 3, so the third
        // goes in at position 2.
        m_chipRow->insertWidget(m_chipRow->count() - 1, chip);
    }
}
