#include "data/providers/failure_reporter.h"

#include "data/platform/toast_host.h"
#include "data/providers/session_notifier.h"
#include "data/services/request_failure.h"

namespace {
// As long as every other red notice.
constexpr std::chrono::seconds noticeDuration { 4 };
} // namespace

FailureReporter::FailureReporter(SessionNotifier* session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{ }

quint64 FailureReporter::report(const RequestFailure& failure, const QString& heading,
    const QString& unsaved, const Reopen& reopen)
{
    if (failure.endsSession()) {
        if (!unsaved.isEmpty() && !m_unsaved.contains(unsaved)) {
            m_unsaved.append(unsaved);
            emit unsavedWorkChanged();
        }
        if (reopen) {
            // The latest attempt of the same work is the one to reopen.
            m_refusedReopens.removeIf(
                [&](const auto& refused) { return refused.first == unsaved; });
            m_refusedReopens.append({ unsaved, reopen });
        }
        m_session->refuseSession();
        return 0;
    }
    // A read sent under the session that ended: the views read again once someone signs in, and
    // nothing of it is shown to whoever is there now.
    if (failure.kind() == RequestFailure::Kind::endedSession && unsaved.isEmpty())
        return 0;
    ToastHost* host = scaffoldMessengerKey().currentState();
    if (!host)
        return 0;
    // A save without a reply is no failure: the notice says only that the server did not
    // confirm it, in amber, while the screen reads again what is stored.
    const ToasterColor color = failure.unconfirmed() ? ToasterColor::orange : ToasterColor::red;
    const QString text = failure.unconfirmed() ? failure.userText() : failure.notice(heading);
    // A notice that offers to reopen stays until it is used or dismissed: what was typed waits.
    // A save refused for its size is not offered again: sent again, it is refused again.
    if (reopen && !failure.refusesItsSize())
        return _showBar(host, color, text, Bar { unsaved }, reopen);
    host->showToast(color, text, noticeDuration);
    return 0;
}

void FailureReporter::clearUnsavedWork()
{
    _hideBars([](const Bar&) { return true; });
    m_refusedReopens.clear();
    if (m_unsaved.isEmpty())
        return;
    m_unsaved.clear();
    emit unsavedWorkChanged();
}

void FailureReporter::resolved(const QString& unsaved)
{
    m_refusedReopens.removeIf([&](const auto& refused) { return refused.first == unsaved; });
    if (!unsaved.isEmpty())
        _hideBars([&unsaved](const Bar& bar) { return bar.refused && bar.unsaved == unsaved; });
    if (m_unsaved.removeAll(unsaved) > 0)
        emit unsavedWorkChanged();
}

quint64 FailureReporter::_showBar(
    ToastHost* host, ToasterColor color, const QString& text, const Bar& bar, const Reopen& reopen)
{
    const quint64 id = host->showActionToast(
        color, text, ToastHost::untilDismissed, { QStringLiteral("ROUVRIR"), reopen });
    if (id != 0)
        m_bars.append({ bar.unsaved, id, bar.refused });
    return id;
}

void FailureReporter::_hideBars(const std::function<bool(const Bar&)>& which)
{
    ToastHost* host = scaffoldMessengerKey().currentState();
    for (const Bar& bar : std::as_const(m_bars)) {
        if (host && which(bar))
            host->hideActionToast(bar.id);
    }
    m_bars.removeIf(which);
}

void FailureReporter::offerRefusedWork()
{
    const auto refused = std::exchange(m_refusedReopens, {});
    ToastHost* host = scaffoldMessengerKey().currentState();
    if (!host)
        return;
    for (const auto& [unsaved, reopen] : refused) {
        const QString text = unsaved.isEmpty() ? QStringLiteral("Non enregistré.")
                                               : QStringLiteral("Non enregistré : ") + unsaved;
        _showBar(host, ToasterColor::red, text, Bar { unsaved, 0, true }, reopen);
    }
}
