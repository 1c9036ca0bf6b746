// FormTab's save: the page's values and the form's dialog sent under the page's write action, so
// that a save tried again after a lost reply updates the row that the first attempt stored.
#include "presentation/widgets/record_tabs/forms/form_tab.h"

#include "data/models/entity.h"
#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/busy_guard.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/tab_notifier.h"
#include "data/providers/work_entry.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "data/services/request_failure.h"
#include "presentation/widgets/record_tabs/forms/form_save_rules.h"
#include "utils/helper.h"

#include <QScopeGuard>

#include <utility>

namespace {
const QString formSaveHeading = QStringLiteral("Erreur lors de la sauvegarde du formulaire !");
} // namespace

QCoro::Task<> FormTab::_handleSave(QString values)
{
    if (!m_list.selected() || !record() || m_saving)
        co_return;
    QPointer<FormTab> self(this);
    m_saving = true;
    // Lowered on every way out, while the tab lives.
    const auto saved = qScopeGuard([self] {
        if (self)
            self->m_saving = false;
    });
    AppLogger::info(QStringLiteral("Sauvegarde demandée : formulaire %1, %2 octets")
                        .arg(m_list.selected()->id.value_or(0))
                        .arg(values.toUtf8().size()));
    const FormModel shown = *m_list.selected();
    const std::shared_ptr<const Entity> owner = record();
    // The switch starts on the form's own state: saving an inactive form keeps it inactive. A
    // save tried again after a failure shows what was typed then.
    const FormInfo proposed = m_retyped.value_or(
        FormInfo { shown.name, shown.description, shown.note, shown.isDeleted.value_or(0) != 1 });
    const std::optional<FormInfo> info = co_await Helper::showEditDialog(
        this, proposed.description, proposed.name, proposed.note, proposed.isActive);
    if (!self || !info)
        co_return;
    AppContainer* container = m_container;
    BusyGuard busy(container->spinnerNotifierProvider(), QStringLiteral("Sauvegarde en cours..."));
    const FormModel form = _formToSave(shown, *owner, values, *info);
    AppLogger::info(QStringLiteral("Enregistrement du formulaire %1 (modèle %2, %3 octets)")
                        .arg(form.id.value_or(0))
                        .arg(form.idForm)
                        .arg(form.html.toUtf8().size()));
    const QString work = QStringLiteral("le formulaire « ") + info->name + QStringLiteral(" »");
    m_storing = work;
    QCoro::Task<FormListHolder::Stored> storing
        = m_list.store(form, m_actionStarted.value_or(QDateTime()), m_work->write());
    const FormListHolder::Stored stored = co_await std::move(storing);
    if (!self) {
        _tellAfterClose(container, stored, work);
        co_return;
    }
    m_storing.clear();
    if (stored.failure) {
        // "ROUVRIR" asks the page for its values again, the dialog showing what was typed.
        const FormInfo typed = *info;
        const FailureReporter::Reopen reopen = [self, typed, shown] {
            if (self)
                self->_reopenSave(shown, typed);
        };
        _tellFailure(*stored.failure, typed, work, reopen);
        // The server may hold the form: the list shows what it holds.
        const bool mayBeStored
            = stored.unconfirmed || stored.failure->kind() == RequestFailure::Kind::storedAlready;
        if (mayBeStored) {
            co_await reload();
        }
    } else {
        _takeStored(shown, stored.form, work);
        co_await reload();
        if (!self)
            co_return;
        _showStored();
    }
    if (self)
        emit saveFinished(!stored.failure);
}

FormModel FormTab::_formToSave(
    const FormModel& shown, const MotherObject& owner, const QString& values, const FormInfo& info)
{
    // One moment for every attempt of the action: the form first sent is the one stored.
    if (!m_work->write().isUnconfirmed() || !m_actionStarted)
        m_actionStarted = QDateTime::currentDateTime();
    FormSaveRules::SaveInput input;
    input.values = values;
    input.name = info.name;
    input.description = info.description;
    input.note = info.note;
    input.active = info.isActive;
    SignedInSession* session = m_container->signedInSession();
    input.signedInUserId = session->connectedUser().id.value_or(0);
    input.tenant = session->clientId();
    input.now = *m_actionStarted;
    return FormSaveRules::formToSave(shown, owner, input);
}

void FormTab::_tellFailure(const RequestFailure& failure, const FormInfo& typed,
    const QString& work, const std::function<void()>& reopen)
{
    // The next save's dialog shows what was typed, as does the one that "ROUVRIR" brings back.
    m_retyped = typed;
    m_refusedWork = work;
    if (m_saveFailureBar != 0)
        Helper::hideSnackBar(std::exchange(m_saveFailureBar, 0));
    m_saveFailureBar
        = m_container->failureReporter()->report(failure, formSaveHeading, work, reopen);
}

void FormTab::_takeStored(const FormModel& shown, const FormModel& form, const QString& work)
{
    // Saved at last, under this name or the one it was refused with.
    FailureReporter* reporter = m_container->failureReporter();
    reporter->resolved(work);
    // The bar of an earlier attempt, amber or red, tells an outcome that this one replaced.
    if (m_saveFailureBar != 0)
        Helper::hideSnackBar(std::exchange(m_saveFailureBar, 0));
    if (!m_refusedWork.isEmpty())
        reporter->resolved(std::exchange(m_refusedWork, {}));
    m_actionStarted.reset();
    m_retyped.reset();
    // The page now shows the stored row: its next saves update it.
    const std::optional<FormModel>& selected = m_list.selected();
    if (selected && selected->id == shown.id && selected->createDate == shown.createDate)
        m_list.select(form);
}

void FormTab::_showStored()
{
    _showSelected();
    m_work->setUnsaved(false);
    runDetached(m_container->tabProvider()->triggerSaveSuccess(m_tabId, false),
        QStringLiteral("Marque sauvegardé"));
    Helper::showToaster(ToasterColor::green, QStringLiteral("Formulaire sauvegardé avec succès !"));
}

void FormTab::_tellAfterClose(
    AppContainer* container, const FormListHolder::Stored& stored, const QString& work)
{
    // The tab closed while the save was on its way: what became of it is told all the same.
    if (stored.failure)
        container->failureReporter()->report(*stored.failure, formSaveHeading, work);
    else
        container->failureReporter()->resolved(work);
}

void FormTab::_startNewAction(const FormModel& form)
{
    const std::optional<FormModel>& shown = m_list.selected();
    if (shown && shown->id == form.id && shown->createDate == form.createDate)
        return;
    // Another form: its saves are another action, and what was typed for the one before goes.
    m_retyped.reset();
    m_actionStarted.reset();
    m_work->continueWith(WriteAction(this));
}

void FormTab::_reopenSave(const FormModel& shown, const FormInfo& typed)
{
    const std::optional<FormModel>& selected = m_list.selected();
    // Another form shown since: its page holds other values.
    if (!selected || selected->id != shown.id || selected->createDate != shown.createDate
        || m_pageLoading || !m_page)
        return;
    m_retyped = typed;
    requestSave();
}
