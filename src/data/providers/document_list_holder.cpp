/*
 * Joins a document list to its filter and its content fetcher: the load takes its condition from
 * the filter, and loaded rows pass through the filter again.
 */
#include "data/providers/document_list_holder.h"

#include "data/providers/record_list_load.h"
#include "data/services/document_fetcher.h"

// The base is built before m_listFilter, so the two lambdas that reach it through `this` must not
// run until construction is over.
DocumentListHolder::DocumentListHolder(AppContainer* container, RecordListTexts texts,
    RecordListSetup setup, std::function<QDateTime()> clock, QObject* parent)
    : RecordListHolder<Document>(
        container, std::move(texts),
        recordListLoad<Document>(
            container, QStringLiteral("public.document"), &Document::fromJson,
            [this] { return m_listFilter.condition(); },
            QStringLiteral("Chargement des documents: ")),
        [this](const QList<Document>& loaded) { return m_listFilter.refilter(loaded); }, parent)
    , m_listFilter(container, std::move(setup), std::move(clock))
    , m_fetcher(new DocumentFetcher(*container, container->networkAccess(), this))
{ }

QCoro::Task<QByteArray> DocumentListHolder::fetchContent(QString address, bool withSession)
{
    return m_fetcher->fetch(std::move(address),
        withSession ? DocumentFetcher::Access::session : DocumentFetcher::Access::anonymous);
}
