/*
 * Follows a paged read and decides after each page whether another is to be asked. add() counts
 * the page and sets or clears the next offset; once there is none, tellIfIncomplete() logs and
 * shows a notice if the read fell short.
 */
#include "data/services/paged_read.h"

#include "data/models/json_text.h"
#include "data/platform/toast_host.h"
#include "data/services/app_logger.h"

#include <chrono>

const qint64 PagedRead::totalBytes = static_cast<qint64>(JsonText::maxBytes);

void PagedRead::add(qint64 bytes, const ReplyContinuation& continuation)
{
    // Counted first, because hasRoom() below must include this page.
    m_bytes += bytes;
    ++m_pages;
    m_incomplete = m_incomplete || continuation.incomplete;
    // Kept before the reset because the new offset must exceed it, or paging could loop: after
    // 200, a page naming 200 again ends the read. A first page must name more than 0.
    const std::optional<qint64> previous = m_next;
    m_next.reset();
    if (!continuation.nextOffset)
        return;
    // A page that does not move on, or one past the bytes of a read, ends it short of its rows.
    const bool movesOn = *continuation.nextOffset > previous.value_or(0);
    if (movesOn && hasRoom())
        m_next = continuation.nextOffset;
    else
        m_incomplete = true;
}

QString PagedRead::noticeText(qsizetype shown)
{
    if (shown == 1)
        return QStringLiteral("Affichage incomplet : seule la première ligne reçue est affichée.");
    return QStringLiteral("Affichage incomplet : seules les %1 premières lignes reçues sont "
                          "affichées.")
        .arg(shown);
}

void PagedRead::tellIfIncomplete(const QString& what, qsizetype shown) const
{
    if (!m_incomplete)
        return;
    // One arg() call takes all the texts, so a "%2" inside `what` is not replaced.
    AppLogger::warning(
        QStringLiteral("%1 : réponse incomplète, %2 ligne(s) lue(s) en %3 page(s), "
                       "%4 octets")
            .arg(what, QString::number(shown), QString::number(m_pages), QString::number(m_bytes)));
    if (ToastHost* host = scaffoldMessengerKey().currentState())
        host->showToast(ToasterColor::orange, noticeText(shown), std::chrono::seconds(8));
}
