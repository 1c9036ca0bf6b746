#pragma once

#include "data/models/document.h"
#include "data/providers/record_list_filter.h"
#include "data/providers/record_list_holder.h"

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

class DocumentFetcher;

// The documents of a record's documents tab (see RecordListHolder), and the reads of their
// contents: a read goes with the holder (its reply is aborted when the holder goes).
class DocumentListHolder : public RecordListHolder<Document>
{
public:
    // Lists the documents that `setup` and the filter's window and switch say; `clock` answers
    // the current time.
    DocumentListHolder(AppContainer* container, RecordListTexts texts, RecordListSetup setup,
        std::function<QDateTime()> clock = {}, QObject* parent = nullptr);

    // The record, window and switch of the list.
    RecordListFilter* listFilter() { return &m_listFilter; }

    // The content at `address`; `withSession` sends the signed-in session along (the server's
    // own files), otherwise the request goes without it.
    QCoro::Task<QByteArray> fetchContent(QString address, bool withSession);

private:
    RecordListFilter m_listFilter;
    DocumentFetcher* m_fetcher;
};
