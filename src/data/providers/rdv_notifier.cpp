/*
 * Loads the agenda's appointments and runs the saves, batch saves, deletes and moves that change
 * them. A change of selection leads to _load, which refreshes the day holders and then publishes
 * the newest answer. An operation passes its request through _attempted, which turns refusals and
 * exceptions into a value, then either starts a reload or takes a failure road that may lock the
 * window. After its request the operation tests a QPointer before touching the holder, which may
 * be gone by then. Loads share m_awaitingSignIn and m_lastReply; failures are left in
 * m_lastFailure.
 */
#include "data/providers/rdv_notifier.h"

#include "data/models/mother_object.h"
#include "data/platform/toast_host.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/agenda_state_rules.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/selected_professional_id_notifier.h"
#include "data/providers/spinner_notifier.h"
#include "data/providers/view_mode.h"
#include "data/services/agenda_api_service.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "data/services/request_failure.h"
#include "data/services/unconfirmed_write.h"

#include <nlohmann/json.hpp>

#include <QPointer>

#include <QCoro/QCoroSignal>

#include <stdexcept>
#include <utility>

namespace {
using RdvsValue = AsyncValue<AgendaRdvsResponse>;

// A toast of the agenda's saves, shown for the usual 4 seconds.
void showRdvToast(ToasterColor kind, const QString& text)
{
    // Without a current toast host the message is dropped, not queued.
    if (ToastHost* host = scaffoldMessengerKey().currentState())
        host->showToast(kind, text, std::chrono::seconds(4));
}

// Switches the window's busy overlay.
void showRdvSpinner(AppContainer* container, bool visible, const QString& message = {})
{
    container->spinnerNotifierProvider()->showSpinner(message, visible);
}

// Passes on an error value with the very text it holds.
[[noreturn]] void throwText(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}
} // namespace

RdvNotifier::RdvNotifier(AgendaProviders* agenda, QObject* parent)
    : LatestLoadNotifier(RdvsValue::loading(), parent)
    , m_agenda(agenda)
    , m_container(agenda->container())
{
    // _load reads all three of these selections, so a change in one makes the published reply
    // stale.
    for (NotifierBase* source :
        std::initializer_list<NotifierBase*> { agenda->selectedDateProvider(),
            agenda->viewModeProvider(), agenda->selectedProfessionalIdProvider() })
        connect(source, &NotifierBase::changed, this, &RdvNotifier::invalidate);
    // A holder made while signed out waits for the next sign-in, which loads it.
    TokenNotifier* token = m_container->authTokenProvider();
    connect(token, &NotifierBase::changed, this, [this, token] {
        // The exchange clears the flag as it reads it, so a later token change while signed in
        // does not load again unless another load was left waiting.
        if (token->state() && std::exchange(m_awaitingSignIn, false))
            invalidate();
    });
    // Comes after the connections: when signed out this call only sets m_awaitingSignIn, and the
    // token connection is what picks it up.
    invalidate();
}

void RdvNotifier::invalidate()
{
    runDetached(reload(), QStringLiteral("Agenda: "));
}

QCoro::Task<> RdvNotifier::reload()
{
    return _load();
}

QCoro::Task<> RdvNotifier::_load()
{
    // Nothing is asked with a session that has ended: the next sign-in loads.
    if (!m_container->authTokenProvider()->state()) {
        m_awaitingSignIn = true;
        co_return;
    }
    const auto [day1, day2] = AgendaStateRules::loadRange(
        m_agenda->selectedDateProvider()->state(), m_agenda->viewModeProvider()->state());
    const int professional = m_agenda->selectedProfessionalIdProvider()->state();
    // Made before the loading state is published, because a listener of that change may start
    // another load, which must count as the newer one.
    QCoro::Task<std::optional<RdvsValue>> newest
        = latest(m_agenda->agendaApiService()->fetchDayOrWeekRdvs(day1, day2, professional));
    // A load that overtakes another finds the state already loading; skipping the change spares
    // the views a second identical signal.
    if (!state().isLoading())
        setState(RdvsValue::loading());
    std::optional<RdvsValue> answer = co_await std::move(newest);
    // No answer means a newer load has taken over, so the state, the last reply and the day
    // holders are left for that load to fill.
    if (!answer)
        co_return;
    if (answer->hasValue()) {
        // The order matters: setState emits changed(), and its listeners may read the day holders
        // and lastReply(), which must already match the new reply. The answer is moved from last,
        // since the lines above still read its value.
        _updateAuxiliaryProviders(answer->value(), day1);
        m_lastReply = answer->value();
        setState(std::move(*answer));
        co_return;
    }
    const QString failure = answer->error();
    AppLogger::error(QStringLiteral("Unable to fetchDayOrWeekRdvs!"));
    // Expiry is recognised from the error text alone, the one thing an error value carries here.
    if (AgendaStateRules::isSessionExpired(failure)) {
        showRdvSpinner(m_container, false);
        _sessionRefused(failure);
        // Loaded again when the same user is back.
        m_awaitingSignIn = true;
    }
    // Published for an expired session too, so that the holder does not stay loading; m_lastReply
    // keeps the previous reply.
    setState(RdvsValue::error(failure));
}

void RdvNotifier::_updateAuxiliaryProviders(const AgendaRdvsResponse& reply, const QString& day1)
{
    // Only the first day of the range counts: in the mode "week" with a Wednesday selected, the
    // holders get Monday's template. A day without one falls back to the group's default template.
    const std::optional<DayTemplate> shown = AgendaStateRules::templateOfDay(reply, day1);
    m_agenda->messageDuJourProvider()->setState(AgendaStateRules::messageOfDay(shown));
    m_agenda->dayTemplateProvider()->setState(shown.value_or(m_agenda->defaultDayTemplate()));
    m_agenda->dayTypeProvider()->setState(m_agenda->defaultDay());
}

// Static, so it finishes its work even when the holder is destroyed during the request. Errors
// derived from std::exception come back as a Failure, which lets callers handle one result instead
// of catching. Without `sent`, the times in the reply are not compared.
QCoro::Task<RdvNotifier::Attempted> RdvNotifier::_attempted(
    QCoro::Task<Response> request, std::optional<Json> sent)
{
    try {
        const Response reply = co_await std::move(request);
        if (!reply.success) {
            // The server's reason (a refusal's) goes with the failure to the user.
            const RequestFailure refused = RequestFailure::fromResponse(reply);
            co_return Attempted { { WriteAction::endOf(reply), std::nullopt },
                Failure { AppException(QStringLiteral("Le serveur a refusé l'opération.")).text(),
                    refused.kind() == RequestFailure::Kind::sessionExpired, refused },
                std::nullopt };
        }
        // `outcome` and `stored` describe what the server did, while `failure` describes what the
        // user is told, and both can be set. If a record sent for 09:00 is answered as stored at
        // 10:00, the failure is added but the row stays in `stored`, so an editor can still bind
        // its ids.
        Attempted stored { WriteAction::outcomeOf(reply), std::nullopt, reply.data };
        if (sent && !AgendaStateRules::keepsSentTimes(*sent, reply.data)) {
            const QString otherHours = QStringLiteral("Le serveur a enregistré d'autres heures.");
            stored.failure = Failure { AppException(otherHours).text(), false,
                RequestFailure::fromResponse(Response::failure(200, otherHours)) };
        }
        co_return stored;
    } catch (const std::exception& error) {
        // The text decides whether the session expired, while the RequestFailure decides how the
        // write action ended.
        const QString text = exceptionText(error);
        const RequestFailure failure = RequestFailure::fromException(error);
        co_return Attempted { { WriteAction::endOf(failure), std::nullopt },
            Failure { text, AgendaStateRules::isSessionExpired(text), failure }, std::nullopt };
    }
}

// Used when the action ended unconfirmed, refused or otherwise without success and the last
// attempt left no failure of its own. The caller excludes `confirmed`, which would otherwise fall
// into the default case and read as a refusal.
RdvNotifier::Failure RdvNotifier::_failureOfEnd(WriteAction::End end)
{
    switch (end) {
    case WriteAction::End::unconfirmed: {
        const UnconfirmedWrite unconfirmed { QString() };
        // The text is taken from the exception itself because Failure::unconfirmed() later
        // recognises the case by that text.
        return { unconfirmed.text(), false, RequestFailure::fromException(unconfirmed) };
    }
    case WriteAction::End::sessionRefused: {
        const QString text = QStringLiteral("Session expirée (401)");
        return { text, true, RequestFailure::fromText(text) };
    }
    default: {
        const QString text
            = AppException(QStringLiteral("Le serveur a refusé l'opération.")).text();
        return { text, false, RequestFailure::fromText(text) };
    }
    }
}

RdvNotifier::SaveEnd RdvNotifier::_endOf(const std::optional<Failure>& failure)
{
    if (!failure)
        return SaveEnd::saved;
    return failure->unconfirmed() ? SaveEnd::unconfirmed : SaveEnd::failed;
}

bool RdvNotifier::Failure::unconfirmed() const
{
    // Worked out from `text`, not from `request`: rewording the text of an unconfirmed write would
    // turn it into a plain failure for each caller that branches on this.
    return RequestFailure::fromText(text).unconfirmed();
}

QCoro::Task<bool> RdvNotifier::saveObject(
    const MotherObject& record, WriteKey key, FailureNotice notice, QString heading)
{
    // An unconfirmed save answers false as well; a caller that must tell the two apart uses
    // saveRecord.
    co_return co_await saveRecord(record, std::move(key), notice, std::move(heading))
        == SaveEnd::saved;
}

QCoro::Task<RdvNotifier::SaveEnd> RdvNotifier::saveRecord(
    const MotherObject& record, WriteKey key, FailureNotice notice, QString heading)
{
    QPointer<RdvNotifier> self(this);
    // `record` is only a reference, so the request and the JSON copy used to compare times are
    // both made before the first suspension.
    QCoro::Task<Response> request
        = m_agenda->agendaApiService()->saveObject(record, std::move(key));
    const Attempted attempted = co_await _attempted(std::move(request), record.toJson());
    // With the holder gone there is nothing to reload or tell, but the caller still learns how the
    // save ended.
    if (!self)
        co_return _endOf(attempted.failure);
    co_return co_await _tellSave(attempted.failure, notice, std::move(heading));
}

QCoro::Task<RdvNotifier::SaveEnd> RdvNotifier::saveRecord(
    WriteAction write, BuildRecord build, FailureNotice notice, QString heading, TakeStored take)
{
    QPointer<RdvNotifier> self(this);
    // The attempts capture the service and not the holder, so an action under way can go on
    // sending after the holder is destroyed.
    const QPointer<AgendaApiService> service(m_agenda->agendaApiService());
    // What the last attempt of this save met; empty when the action ended on an attempt of an
    // earlier save, sent again.
    const auto last = std::make_shared<std::optional<Failure>>();
    // Made before the await: a lambda made inside an awaited statement is destroyed twice by the
    // compiler we build with.
    const WriteAction::MakeAttempt make
        = [service, build, take, last](std::optional<int> storedId) -> WriteAction::Attempt {
        // Built once per attempt and shared with the sender below, so sending that attempt again
        // repeats the same record even if the editor has changed since.
        const std::shared_ptr<const MotherObject> record = build(storedId);
        return [service, record, take, last](WriteKey key) -> QCoro::Task<WriteAction::Outcome> {
            // With the service gone nothing is sent and `last` stays as it was, so what is told
            // comes from the action's end.
            if (!service)
                co_return WriteAction::Outcome {};
            QCoro::Task<Response> request = service->saveObject(*record, std::move(key));
            const Attempted attempted = co_await _attempted(std::move(request), record->toJson());
            *last = attempted.failure;
            // Depends on the stored row, not on the absence of a failure, so a row kept at other
            // hours still reaches the editor.
            if (attempted.stored && take)
                take(*attempted.stored);
            co_return attempted.outcome;
        };
    };
    const WriteAction::Outcome outcome = co_await write.send(make);
    std::optional<Failure> failure = *last;
    // A failure met by the last attempt comes first, even when the action ended confirmed, as it
    // does for a row kept at other hours. Only when there is none is one made from the action's
    // end.
    if (!failure && outcome.end != WriteAction::End::confirmed)
        failure = _failureOfEnd(outcome.end);
    if (!self)
        co_return _endOf(failure);
    co_return co_await _tellSave(std::move(failure), notice, std::move(heading));
}

QCoro::Task<RdvNotifier::SaveEnd> RdvNotifier::_tellSave(
    std::optional<Failure> failure, FailureNotice notice, QString heading)
{
    if (!failure) {
        // Started without waiting, so the caller gets `saved` before the agenda shows the new
        // reply.
        invalidate();
        _clearLoadingFlag();
        showRdvToast(ToasterColor::green, QStringLiteral("object mis à jour avec succès."));
        co_return SaveEnd::saved;
    }
    // The flag is cleared before the failure road, whose awaited reload would otherwise keep the
    // screens in their loading state.
    const SaveEnd end = _endOf(failure);
    _clearLoadingFlag();
    // The caller that tells the failure itself gets no toast of the holder's.
    if (heading.isEmpty())
        heading = QStringLiteral("Erreur: L'object n'a pas pu être sauvegardé!");
    // An empty toast is how _failed is told to leave the notice to the caller; logging, reload and
    // session handling still happen.
    const QString toast = notice == FailureNotice::toast ? heading : QString();
    // If the awaited reload fails, its error is thrown from here and `end` is not returned.
    co_await _failed(*failure,
        { QStringLiteral("Erreur de sauvegarde de l'object: "),
            QStringLiteral(" \nUnable to save object, disconnecting..."), toast });
    co_return end;
}

QCoro::Task<> RdvNotifier::saveObjects(QList<Period> periods, WriteKey key)
{
    // Leaves before the overlay is raised, so an empty list gives the caller nothing to lower.
    if (periods.isEmpty())
        co_return;
    showRdvSpinner(m_container, true, QStringLiteral("Sauvegarde groupée en cours..."));
    QList<std::shared_ptr<MotherObject>> records;
    for (const Period& period : periods)
        records.append(std::make_shared<Period>(period));
    QPointer<RdvNotifier> self(this);
    QCoro::Task<Response> request
        = m_agenda->agendaApiService()->saveObjects(records, std::move(key));
    const Attempted attempted = co_await _attempted(std::move(request));
    const std::optional<Failure>& failure = attempted.failure;
    if (!self)
        co_return;
    if (!failure) {
        invalidate();
        _clearLoadingFlag();
        // The list is a by-value parameter, so it still holds what was sent after the await: three
        // periods give "3 éléments enregistrés avec succès.".
        showRdvToast(ToasterColor::green,
            QString::number(periods.size()) + QStringLiteral(" éléments enregistrés avec succès."));
        co_return;
    }
    AppLogger::error(QStringLiteral("Erreur de sauvegarde batch: ") + failure->text);
    _clearLoadingFlag();
    // Set here because two of the three branches below do not go through _failed, which sets it
    // for the other operations.
    m_lastFailure = failure->request;
    if (failure->sessionExpired)
        _sessionRefused(failure->text);
    else if (failure->unconfirmed())
        co_await _failed(
            *failure, { QStringLiteral("Sauvegarde groupée non confirmée: "), {}, {} });
    else
        m_container->failureReporter()->report(
            failure->request, QStringLiteral("Erreur lors de la sauvegarde groupée."));
}

QCoro::Task<> RdvNotifier::deleteObject(Period period, WriteKey key)
{
    QPointer<RdvNotifier> self(this);
    QCoro::Task<Response> request
        = m_agenda->agendaApiService()->deleteObject(period, std::move(key));
    const Attempted attempted = co_await _attempted(std::move(request));
    const std::optional<Failure>& failure = attempted.failure;
    if (!self)
        co_return;
    // Cleared ahead of both outcomes, so the failure road's awaited reload does not hold the flag
    // up.
    _clearLoadingFlag();
    if (!failure) {
        invalidate();
        showRdvToast(ToasterColor::green, QStringLiteral("Object supprimé avec succès."));
        co_return;
    }
    co_await _failed(*failure,
        { QStringLiteral("Erreur de suppression de l'object: "),
            QStringLiteral(" \nUnable to delete object, disconnecting..."),
            QStringLiteral("Erreur: L'object n'a pas pu être supprimé!") });
}

QCoro::Task<AgendaRdvsResponse> RdvNotifier::updateRdvPosition(
    QString date, QString endTime, QString startTime, int rdvId)
{
    QPointer<RdvNotifier> self(this);
    const AgendaRdvsResponse current = co_await _currentReply();
    // Answers the reply already read: the move is dropped before anything is checked or sent.
    if (!self)
        co_return current;
    using Outcome = AgendaStateRules::MoveCheck::Outcome;
    const AgendaStateRules::MoveCheck check
        = AgendaStateRules::checkMove(current, date, endTime, startTime, rdvId);
    switch (check.outcome) {
    case Outcome::badTimes:
        showRdvToast(ToasterColor::orange, check.message);
        co_return current;
    // An id that is not in the reply ends the move silently, with no toast and no request.
    case Outcome::notFound:
        co_return current;
    case Outcome::unmoved:
        showRdvSpinner(m_container, false);
        showRdvToast(ToasterColor::orange, check.message);
        co_return current;
    case Outcome::move:
        break;
    }

    showRdvSpinner(m_container, true, QStringLiteral("Sauvegarde du RDV en cours..."));
    // Taken before the request, so that a failed move can put back the reply the user was looking
    // at.
    const AgendaRdvsResponse snapshot = current.copyWith();
    // A move is one gesture: the user makes another rather than trying it again.
    QCoro::Task<Response> request
        = m_agenda->agendaApiService()->saveObject(*check.moved, WriteKey::oneOff());
    const Attempted attempted = co_await _attempted(std::move(request));
    const std::optional<Failure>& failure = attempted.failure;
    if (!self)
        co_return snapshot;
    // Lowered as soon as the request ends, before the failure road waits for its reload.
    showRdvSpinner(m_container, false);
    if (!failure) {
        // The reload started here publishes where the appointment now is: publishing the reply
        // from before the save as well would show the appointment back at its old place and
        // make every view of it load twice.
        invalidate();
        showRdvToast(ToasterColor::green, QStringLiteral("Rendez-vous mis à jour avec succès."));
        co_return snapshot;
    }
    co_await _failed(*failure,
        { QStringLiteral("Erreur de sauvegarde RDV: "),
            QStringLiteral(" \nUnable to updateRdvPosition, disconnecting..."),
            QStringLiteral("Erreur: Le RDV n'a pas pu être sauvegardé. La position a été "
                           "réinitialisée.") });
    // The move may be stored: the reload shows where the appointment is, not the snapshot.
    if (!self || failure->unconfirmed())
        co_return snapshot;
    // Reached after a refused session as well as after the reload. lastReply() and the state are
    // set together so that both give the same appointments.
    m_lastReply = snapshot;
    setState(RdvsValue::data(snapshot));
    co_return snapshot;
}

QCoro::Task<AgendaRdvsResponse> RdvNotifier::_currentReply()
{
    QPointer<RdvNotifier> self(this);
    while (self && state().isLoading())
        co_await qCoro(this, &NotifierBase::changed);
    if (!self)
        throw AppException(QStringLiteral("L'agenda a été fermé."));
    // The loop above ends on data or an error, so past this test a value is there to read.
    if (state().hasError())
        throwText(state().error());
    co_return state().value();
}

QCoro::Task<> RdvNotifier::_failed(Failure failure, FailureRoad road)
{
    AppLogger::error(road.logPrefix + failure.text);
    // Recorded before anything is awaited, so lastFailure() is already right for views that react
    // to the reload.
    m_lastFailure = failure.request;
    // No reload follows a refused session, since the request would be refused as well.
    if (failure.sessionExpired) {
        AppLogger::error(failure.text + road.disconnecting);
        _sessionRefused(failure.text);
        co_return;
    }
    QPointer<RdvNotifier> self(this);
    // Awaited so that the notice appears over an agenda that already shows what the server holds.
    co_await reload();
    if (!self)
        co_return;
    // A reload that failed ends the operation with its error; the agenda shows it.
    if (state().hasError())
        throwText(state().error());
    // A save without a reply is not told as a failure: the agenda now shows what is stored.
    // Otherwise told as every other screen tells a failure: the heading, then the server's reason.
    if (failure.unconfirmed() && !road.toast.isEmpty())
        m_container->failureReporter()->report(failure.request, {});
    else if (!road.toast.isEmpty())
        m_container->failureReporter()->report(failure.request, road.toast);
}

void RdvNotifier::_sessionRefused(const QString& failure)
{
    // A reply that comes back after the sign-out belongs to a session that is over: the sign-in
    // shows nothing of it.
    if (!m_container->authTokenProvider()->state())
        return;
    // The one road of every screen: the window is locked, the agenda's work kept behind it.
    m_container->failureReporter()->report(RequestFailure::fromText(failure), QString());
}

void RdvNotifier::_clearLoadingFlag()
{
    // The flag is shared through the container, so this lowers it for every screen that reads it.
    m_container->isLoadingProvider()->setState(false);
}
