/*
 * Takes a contact from the choice of sections to a PDF on disk. showExportPdfDialog opens the
 * dialog and, once it is accepted, starts handleExportPdf as a detached coroutine; that one builds
 * the bytes through generatePdf, waits for the export path, writes the file and announces it. The
 * object belongs to the tab and can go while the coroutine waits, so guarded pointers are tested
 * before the user is told anything.
 */
#include "presentation/widgets/record/contact_sheet_export.h"

#include "data/models/contact.h"
#include "data/models/user.h"
#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/busy_guard.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/signed_in_session.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "data/services/run_for.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/widgets/record/contact_display.h"
#include "presentation/widgets/record/contact_sheet_dialog.h"
#include "presentation/widgets/record/contact_sheet_writer.h"
#include "presentation/widgets/record/general_tab_operations.h"
#include "presentation/widgets/record/section_rows.h"
#include "utils/export_file_name.h"
#include "utils/helper.h"

#include <QFile>
#include <QFileInfo>

ContactSheetExport::ContactSheetExport(AppContainer* container, GeneralTabOperations* operations,
    std::function<std::shared_ptr<const Contact>()> contact, QWidget* view)
    : QObject(view)
    , m_container(container)
    , m_operations(operations)
    , m_contact(std::move(contact))
    , m_view(view)
{ }

QString ContactSheetExport::fileName(const Contact& contact, const QDateTime& now)
{
    // An absent last name becomes "Contact" and an absent first name leaves two underscores in a
    // row: "Contact__" and then the time.
    QString name = contact.lastname.value_or(QStringLiteral("Contact")) + QLatin1Char('_')
        + contact.firstname.value_or(QString()) + QLatin1Char('_')
        + now.toString(QStringLiteral("yyyyMMdd_HHmm")) + QStringLiteral(".pdf");
    // Spaces are replaced along with the separators, so "a/b c" becomes "a_b_c" and a slash in a
    // name cannot point to another folder.
    for (const QChar forbidden : QStringLiteral(" \\/:*?\"<>|"))
        name.replace(forbidden, QLatin1Char('_'));
    // What is left that no system's file name may hold ("..", control characters).
    return safeExportFileName(name);
}

void ContactSheetExport::showExportPdfDialog()
{
    auto* dialog = new ContactSheetDialog(m_view);
    const QPointer<ContactSheetDialog> open(dialog);
    m_dialog = dialog;
    emit dialogOpened(dialog);
    runFor(
        this, openAndAwaitResult(dialog),
        [this, open](int outcome) {
            // The sections are read from the live dialog, so one destroyed early ends the export
            // as a cancel does.
            if (!open || outcome != QDialog::Accepted)
                return;
            runDetached(handleExportPdf(open->chosenSections()),
                QStringLiteral("ContactSheetExport::export"));
        },
        QStringLiteral("ContactSheetExport::dialog"));
}

QByteArray ContactSheetExport::generatePdf(const QStringList& sections) const
{
    // Held in a local so that the contact stays alive until the writer is done.
    const std::shared_ptr<const Contact> contact = m_contact();
    ReferenceDataNotifier* referenceData = m_container->records()->referenceDataNotifierProvider();
    if (referenceData->state().hasFailed())
        throw AppException(QStringLiteral("Les données de référence n'ont pas pu être lues"));
    ContactSheetWriter::Input input { *contact, sections,
        ContactDisplay::siteName(*contact, referenceData),
        ContactDisplay::localName(*contact, referenceData),
        m_container->signedInSession()->connectedUser().key, QDateTime::currentDateTime(),
        Helper::languageOf(m_container) };
    // The kinds of information by the names the contact's screen shows.
    input.extraInfoTitle = [bundle = referenceData->state().bundle, language = input.language](
                               const ExtraInfo& info) {
        // Bundle and language are copies, and the language is the one given to the writer, so
        // titles and translations agree.
        return SectionRows::extraInfoTitle(info, SectionRows::Style::ofContact(), bundle, language);
    };
    return ContactSheetWriter::write(input);
}

QCoro::Task<> ContactSheetExport::handleExportPdf(QStringList sections)
{
    // Taken before the first co_await, since `this` may be gone when the coroutine resumes.
    const QPointer<ContactSheetExport> self(this);
    const QPointer<QWidget> view = m_view;
    // Lives in the coroutine's frame, so it spans the wait for the path and ends on each way out.
    BusyGuard busy(m_operations->busy());
    // The red message names what failed: making the PDF, or writing it where it belongs.
    QString failure = QStringLiteral("Erreur lors de la génération du PDF");
    try {
        const QByteArray bytes = generatePdf(sections);
        const QString name = fileName(*m_contact(), QDateTime::currentDateTime());
        const QString path = co_await Helper::getExportPathOf(m_container, name);
        QFile file(path);
        // Writing is buffered, so a full disk may show only at flush(); a short write counts as a
        // failure too.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(bytes) != bytes.size() || !file.flush()) {
            failure = QStringLiteral("Le fichier n'a pas pu être écrit : ") + path;
            throw AppException(
                failure + QStringLiteral(" (") + file.errorString() + QLatin1Char(')'));
        }
        file.close();
        // The file is already written at this point; without the tab only the messages are
        // dropped.
        if (!self || !view)
            co_return;
        Helper::showToaster(ToasterColor::green, QStringLiteral("PDF généré avec succès"));
        // The path is captured by value, as the button may be pressed after this coroutine has
        // ended.
        Helper::showSnackBar(ToasterColor::blue,
            QStringLiteral("Fichier enregistré : ") + QFileInfo(path).fileName(), 8,
            QStringLiteral("OUVRIR"), [path] {
                runDetached(Helper::openFile(path), QStringLiteral("ContactSheetExport::open"));
            });
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Erreur export PDF : ") + exceptionText(error));
        if (self && view)
            Helper::showToaster(ToasterColor::red, failure);
    }
}
