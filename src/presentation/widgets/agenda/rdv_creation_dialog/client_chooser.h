#pragma once

#include "data/models/contact.h"
#include "data/providers/async_list_notifier.h"

#include <QList>
#include <QSet>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <chrono>

class AppContainer;
class QLabel;
class QLineEdit;
class QListWidget;
class QHBoxLayout;

// The appointment dialog's chooser of clients: a search field that lists the persons the server
// finds for the typed text once the typing has paused, a tap on one adds it to the selected
// clients, and a chip per selected client whose delete mark removes it. It holds the selected
// clients; those built from an appointment's rows are provisional until their full records have
// been read, and only a full record may be changed by the quick edit. From the keyboard, the
// search field keeps the focus: Down and Up move the current person found, Enter picks it (the
// first one when none is current) and Escape closes the list (PickerListKeys); Enter with no
// person listed does nothing.
class ClientChooser : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds searchPause { 300 };
    static constexpr int minimumSearchLength = 3;

    explicit ClientChooser(AppContainer* container, QWidget* parent = nullptr);

    const QList<Contact>& clients() const { return m_clients; }
    const QList<Contact>& results() const { return m_results; }
    // Selects provisional clients (an edited appointment's), replacing the selection.
    void setProvisionalClients(const QList<Contact>& clients);
    // Whether the client `id` is selected with its full record.
    bool isFull(int id) const;

    QLineEdit* searchField() const { return m_search; }
    QListWidget* resultList() const { return m_resultList; }
    QList<QWidget*> chips() const;

    // Adds result `row` to the selected clients unless a client with its id is selected already;
    // then the search text and the results are cleared.
    void pick(int row);
    void removeClient(int index);
    // Replaces the selected client with the same id (after a quick edit).
    void replaceClient(const Contact& client);
    // Opens the quick edit of selected client `index` when its full record is there; a saved
    // change replaces it and is confirmed in a green toast.
    void _showQuickContactEditDialog(int index);
    // Reads the full records of the selected clients at the same time and puts each in place of
    // its provisional client; unreadable ones stay as they are.
    QCoro::Task<> _fetchFullContacts();
    // Lists the persons found for `text`; only the latest search's answer is shown.
    QCoro::Task<> _performClientSearch(QString text);

signals:
    void clientsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _onClientSearchChanged(const QString& text);
    void _setResults(QList<Contact> results);
    // Shows the found persons as the search holder changes (a running search keeps the list).
    void _showResults();
    void _setClients(QList<Contact> clients);
    void _renderChips();

    AppContainer* m_container;
    QList<Contact> m_clients;
    QSet<int> m_provisional;
    QList<Contact> m_results;
    // The answer of the latest search.
    AsyncListNotifier<Contact>* m_found;
    QLineEdit* m_search;
    QListWidget* m_resultList;
    QWidget* m_chipBox;
    QHBoxLayout* m_chipRow;
};
