// DocumentTab's addition of a document: the file picked, its dialog (the typed work of the record
// tab), and its save under the dialog's write action, so that a save tried again after a lost
// reply stores the document once.
#include "presentation/widgets/record_tabs/documents/document_tab.h"

#include "data/models/entity.h"
#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/busy_guard.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/row_write.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/unsaved_work_list.h"
#include "data/providers/work_entry.h"
#include "data/services/app_logger.h"
#include "data/services/run_for.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/widgets/record_tabs/record_list_frame.h"
#include "presentation/widgets/shared/form_info_dialog.h"
#include "utils/helper.h"

#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>

#include <nlohmann/json.hpp>

namespace {

// How the list of unsaved work and the notices name the document being added.
QString addedDocumentWork(const QString& name)
{
    return QStringLiteral("le document « ") + name + QStringLiteral(" »");
}

} // namespace

void DocumentTab::_openNewDocumentDialog()
{
    FilePicker* picker = FilePicker::instance();
    if (!picker)
        return;
    runFor(
        this, picker->pickFile(FilePicker::Kind::anyFile),
        [this](std::optional<PickedFile> picked) {
            if (!picked)
                return;
            if (picked->content.isEmpty()) {
                Helper::showToaster(ToasterColor::red, picked->problemText());
                return;
            }
            // The file is described, then saved; its moment is the pick's, on every attempt.
            const QDateTime now = m_clock();
            Document draft;
            draft.id = 0;
            draft.idClient = record()->idClient;
            draft.isDeleted = 0;
            draft.createDate = now;
            draft.updateDate = now;
            draft.useridCreate = m_container->signedInSession()->connectedUser().id;
            draft.path = QFileInfo(picked->name).fileName();
            draft.resource = m_frame->kindCode();
            draft.resourceName = record()->getFullname();
            draft.idResource = record()->id;
            draft.byteDocument = picked->content;
            const FormInfo proposed { picked->name, QString(), QString(), true };
            _describeAndSave(std::move(draft), proposed, WriteAction(this), false);
        },
        QStringLiteral("DocumentTab::_openNewDocumentDialog"));
}

void DocumentTab::_describeAndSave(
    Document draft, FormInfo proposed, WriteAction write, bool reopened)
{
    auto* dialog = new FormInfoDialog(proposed, this);
    // The open dialog is typed work once something is typed in it, or when it comes back with
    // what was typed, until it closes.
    auto* work = new WorkEntry(
        m_container->unsavedWork(), EditorKind::document,
        [dialog] { return addedDocumentWork(dialog->value().name); }, dialog);
    work->setTabId(m_tabId);
    work->continueWith(std::move(write));
    work->setUnsavedTest([dialog, reopened] { return reopened || dialog->isChanged(); });
    connect(dialog, &QDialog::finished, work, [work] {
        work->setUnsavedTest({});
        work->setUnsaved(false);
    });
    const QPointer<FormInfoDialog> answered(dialog);
    runFor(
        this, openAndAwaitResult(dialog),
        [this, answered, work, draft = std::move(draft)](int result) {
            if (result != QDialog::Accepted || !answered)
                return;
            // A new document is always active: the dialog's switch is not used.
            const FormInfo typed = answered->value();
            Document document = draft;
            document.name = typed.name;
            document.description = typed.description;
            document.note = typed.note;
            runDetached(_saveAdded(std::move(document), typed, work->write()),
                QStringLiteral("DocumentTab::_saveAdded"));
        },
        QStringLiteral("DocumentTab::_describeAndSave"));
}

QCoro::Task<> DocumentTab::_saveAdded(Document document, FormInfo typed, WriteAction write)
{
    const QPointer<DocumentTab> self(this);
    AppContainer* container = m_container;
    ++m_adding;
    // Lowered on every way out, while the tab lives.
    const auto added = qScopeGuard([self] {
        if (self)
            --self->m_adding;
    });
    BusyGuard busy(container->spinnerNotifierProvider(), QStringLiteral("Sauvegarde en cours..."));
    const QString work = addedDocumentWork(typed.name);
    // The dialog has closed: the save goes on for the tab, which learns at once what became of
    // an attempt whose reply was lost.
    write.adopt(this);
    const Json row = document.toJson();
    const RowWrite::BuildRow build
        = [row](std::optional<int> storedId) { return RowWrite::withId(row, storedId); };
    QCoro::Task<RowWrite::Result> saving = RowWrite::save(container->apiServiceProvider(), write,
        QStringLiteral("public.document"), document.idClient, build);
    const RowWrite::Result result = co_await std::move(saving);
    const std::optional<RequestFailure> failure = result.toTell();
    if (failure) {
        AppLogger::error(QStringLiteral("Erreur sauvegarde document: ") + failure->logText());
        // "ROUVRIR" brings the dialog back as it was answered, with the same file and action.
        FailureReporter::Reopen reopen = [self, document, typed, write] {
            if (self)
                self->_describeAndSave(document, typed, write, true);
        };
        container->failureReporter()->report(
            *failure, QStringLiteral("Erreur lors de la sauvegarde du document !"), work, reopen);
    } else {
        container->failureReporter()->resolved(work);
    }
    if (!self)
        co_return;
    // The server may hold the document whatever the reply said: the list shows what it holds.
    const bool mayBeStored
        = !failure || result.unconfirmed || failure->kind() == RequestFailure::Kind::storedAlready;
    if (mayBeStored) {
        co_await loadDocuments();
        if (!self)
            co_return;
    }
    if (!failure) {
        // A new document: the selection is cleared.
        m_list.select(std::nullopt);
        Helper::showToaster(ToasterColor::green, QStringLiteral("Document sauvegardé !"));
    }
    emit operationFinished();
}
