#pragma once

#include "data/models/reply_continuation.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// One read that the server answers in pages: a reply cut for its bytes names the offset where its
// rows go on (ReplyContinuation), and the read asks the next page from there while the pages it
// read stay within the bytes of one reply (totalBytes), so that the memory a read holds stays
// bounded however many rows the server keeps. A read that stops before the last page, or one of
// whose replies left rows out with no continuation, is incomplete: its screen shows the rows it
// read, and tellIfIncomplete() says so once.
class PagedRead
{
public:
    // The most bytes of replies that one read follows pages for: those of one reply that the
    // program reads (JsonText::maxBytes).
    static const qint64 totalBytes;

    // Notes one page read: its bytes and how it goes on.
    void add(qint64 bytes, const ReplyContinuation& continuation);
    // The offset of the page to ask next; none once the read is over.
    std::optional<qint64> next() const { return m_next; }
    // Whether the pages read leave room for another.
    bool hasRoom() const { return m_bytes < totalBytes; }
    // The read stops short of the rows the server holds.
    void markIncomplete() { m_incomplete = true; }
    bool incomplete() const { return m_incomplete; }
    // The bytes of the pages read.
    qint64 bytes() const { return m_bytes; }
    int pages() const { return m_pages; }

    // "Affichage incomplet : seules les 12 premières lignes reçues sont affichées."
    static QString noticeText(qsizetype shown);
    // When the read is incomplete: logs it under `what` and shows noticeText(shown) as a warning.
    void tellIfIncomplete(const QString& what, qsizetype shown) const;

private:
    qint64 m_bytes = 0;
    int m_pages = 0;
    std::optional<qint64> m_next;
    bool m_incomplete = false;
};
