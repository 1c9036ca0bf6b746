#pragma once

#include "data/providers/search_state.h"
#include "data/providers/state_notifier.h"

#include <QCoro/QCoroTask>

#include <QPointer>

#include <functional>

class FailureReporter;
class RecordChanges;
struct RecordRef;

// The state of the right sidebar's search (published as sidebarSearchProvider): the queries and
// results of each kind and the history of the records opened from it. A logoff keeps it; the
// sign-in after a sign-out, or of another user, starts a new one.
class SearchNotifier : public StateNotifier<SearchState>
{
    Q_OBJECT
public:
    // The entity search: the records of a kind ("person", "company", "product") matching a text.
    using Search = std::function<QCoro::Task<QList<std::shared_ptr<Entity>>>(QString, QString)>;

    // A refused session is told through `reporter` while it exists.
    explicit SearchNotifier(
        Search search, FailureReporter* reporter = nullptr, QObject* parent = nullptr);

    // Searches the records of `type` matching `query` and stores them with the query. An empty
    // query changes nothing; a query under 3 characters finds nothing without asking the server.
    // A failure is logged and stored as that kind's failure (SearchRules::failureText), the
    // results staying as they were; a 401 also raises the session announcement. The next search
    // that answers forgets the failure.
    QCoro::Task<> performSearch(QString query, SearchType type);
    // The query of that kind becomes `query`; the results stay.
    void updateQuery(const QString& query, SearchType type);
    // Puts the record at the front of the history.
    void addToHistory(std::shared_ptr<const Entity> record);

    // Reads one record again by its kind and id (none when it cannot be read).
    using ReadRecord = std::function<QCoro::Task<std::shared_ptr<Entity>>(QString, int)>;
    // From now on, a record that `changes` tells was saved is read again with `read` when the
    // results or the history show it, and its entries show the record as read.
    void followChanges(RecordChanges* changes, ReadRecord read);

private:
    void _refresh(const RecordRef& record);

    Search m_search;
    ReadRecord m_readRecord;
    QPointer<FailureReporter> m_reporter;
};
