#include "data/providers/search_notifier.h"

#include "data/providers/search_rules.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"

#include <QPointer>

SearchNotifier::SearchNotifier(Search search, QObject* parent)
    : StateNotifier(SearchRules::initial(), parent)
    , m_search(std::move(search))
{ }

QCoro::Task<> SearchNotifier::performSearch(QString query, SearchType type)
{
    if (query.isEmpty())
        co_return;
    setState(state().copyWith({}, true));

    SearchRecords found;
    if (query.size() >= SearchRules::minimumQueryLength) {
        QPointer<SearchNotifier> self(this);
        QList<std::shared_ptr<Entity>> records;
        try {
            records = co_await m_search(query, searchTypeEntityKind(type));
        } catch (const std::exception& error) {
            AppLogger::error(exceptionText(error));
            if (self)
                self->setState(self->state().copyWith({}, false));
            co_return;
        }
        if (!self)
            co_return;
        found = SearchRecords(records.cbegin(), records.cend());
    }
    setState(SearchRules::withResults(state(), type, query, found));
}

void SearchNotifier::updateQuery(const QString& query, SearchType type)
{
    setState(SearchRules::withQuery(state(), type, query));
}

void SearchNotifier::addToHistory(std::shared_ptr<const Entity> record)
{
    setState(state().copyWith(SearchRules::addToHistory(state().history, std::move(record))));
}
