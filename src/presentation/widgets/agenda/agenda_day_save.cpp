#include "presentation/widgets/agenda/agenda_day_save.h"

#include "data/platform/toast_host.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/draft_texts.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/selected_professional_id_notifier.h"
#include "data/providers/signed_in_session.h"
#include "data/services/app_logger.h"
#include "utils/helper.h"

#include <QPointer>

#include <memory>

namespace AgendaDaySave {

namespace {

// Lowers the full-window overlay when it goes out of scope, if the container is still there
// (the program may close while the save runs, and the cancelled save then ends inside the
// container's destruction).
class SpinnerGuard
{
public:
    explicit SpinnerGuard(AppContainer* container)
        : m_container(container)
    {
        Helper::showSpinner(container, true, QStringLiteral("Sauvegarde en cours..."));
    }
    ~SpinnerGuard()
    {
        if (m_container)
            Helper::showSpinner(m_container, false);
    }
    SpinnerGuard(const SpinnerGuard&) = delete;
    SpinnerGuard& operator=(const SpinnerGuard&) = delete;

private:
    QPointer<AppContainer> m_container;
};

} // namespace

AgendaViewRules::DayStamp stampNow(AppContainer* container)
{
    // The creator and the author are the signed-in user, whichever professional the agenda
    // follows; the day is filed under the selected professional.
    const User& signedIn = container->signedInSession()->connectedUser();
    return { signedIn.id.value_or(0), signedIn.key,
        container->agenda()->selectedProfessionalIdProvider()->state(), container->tenant(),
        Helper::updateDate() };
}

QCoro::Task<> performSave(
    AppContainer* container, DayTemplate day, QString dayText, QString message)
{
    const QString draftKey = AgendaProviders::dayMessageKey(
        container->agenda()->selectedProfessionalIdProvider()->state(), day.day);
    DayTemplate saved
        = AgendaViewRules::savedDay(std::move(day), dayText, message, stampNow(container));
    AppLogger::info(
        QStringLiteral("Sauvegarde de la journée (Date: ") + dayText + QLatin1Char(')'));
    const SpinnerGuard spinner(container);
    const bool ok = co_await saveMessageDay(container, std::move(saved), draftKey);
    if (ok)
        Helper::showToaster(ToasterColor::green, QStringLiteral("Journée sauvegardée"));
}

QCoro::Task<bool> saveMessageDay(AppContainer* container, DayTemplate day, QString draftKey)
{
    QPointer<DraftTexts> drafts(container->agenda()->dayMessageDrafts());
    QPointer<RdvNotifier> rdvs(container->agenda()->rdvNotifierProvider());
    const WriteAction write = drafts->write(draftKey);
    const RdvNotifier::BuildRecord build = [day](std::optional<int> storedId) {
        auto attempt = std::make_shared<DayTemplate>(day);
        if (attempt->id.value_or(0) == 0 && storedId)
            attempt->id = storedId;
        return std::shared_ptr<const MotherObject>(attempt);
    };
    if (!rdvs)
        co_return false;
    const RdvNotifier::SaveEnd end = co_await rdvs->saveRecord(write, build);
    if (end != RdvNotifier::SaveEnd::saved)
        co_return false;
    if (drafts)
        drafts->saved(draftKey);
    co_return true;
}

} // namespace AgendaDaySave
