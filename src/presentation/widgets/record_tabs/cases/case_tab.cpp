/*
 * Joins a list of cases, the details under it and the pane of the selected case's lines. The state
 * lives in m_list, which holds the rows, the selection and the last read failure; its rowsLoaded
 * and selectionChanged signals lead to _showList and _showSelected, which push that state into the
 * widgets. Clicks go the other way, starting tasks on m_list directly, after a confirmation, or
 * through an editor whose save action calls it. An export runs apart from this, as a chain of
 * callbacks from the path to the dialog, the reading of lines and the written PDF.
 */
#include "presentation/widgets/record_tabs/cases/case_tab.h"

#include "config/themes/fixed_palette.h"
#include "data/models/entity.h"
#include "data/models/readable_ink.h"
#include "data/models/reference_data.h"
#include "data/models/user.h"
#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/busy_guard.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/signed_in_session.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "data/services/run_for.h"
#include "generated/s.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/kit/focus_return.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/kit/list_detail_panes.h"
#include "presentation/kit/sideways_scroll.h"
#include "presentation/widgets/record_tabs/cases/case_details_column.h"
#include "presentation/widgets/record_tabs/cases/case_labels.h"
#include "presentation/widgets/record_tabs/cases/case_line_card.h"
#include "presentation/widgets/record_tabs/cases/case_line_filter.h"
#include "presentation/widgets/record_tabs/cases/case_lines_pane.h"
#include "presentation/widgets/record_tabs/cases/notes_export_dialog.h"
#include "presentation/widgets/record_tabs/cases/notes_pdf_writer.h"
#include "presentation/widgets/record_tabs/record_list_delegate.h"
#include "presentation/widgets/record_tabs/record_list_frame.h"
#include "utils/helper.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The text form of the date given to a new case's first line, such as "2024-03-05 14:07:09"; HH
// counts 24 hours, so two in the afternoon is 14.
const QString caseDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// How long the bar of a written PDF stays, as the other exports' bars do; its close button ends
// it sooner.
constexpr int exportBarSeconds = 8;
// The narrowest the lines pane gets beside the list; the list goes above it below that.
constexpr int minimumLinesWidth = 420;

RecordListSetup caseListSetup()
{
    return { QStringLiteral("case.period.month.before"), QStringLiteral("create_date"),
        QStringLiteral(" order by create_date desc"), QStringLiteral("Aucune note trouvée") };
}

RecordListRow caseRow(const Case& record)
{
    RecordListRow row;
    // A case without an id gets 0, the value that a case not yet stored carries too.
    row.id = record.id.value_or(0);
    row.title = CaseLabels::title(record);
    // Two rows of text, the creation date above the note; a case without a note keeps the line
    // break and leaves the second row empty.
    row.subtitle = PureHelper::getStringFromDatetimeWithtime(record.createDate) + QLatin1Char('\n')
        + record.note.value_or(QString());
    row.toolTip = record.description.value_or(QString());
    row.dot = CaseLabels::stateColor(record.state);
    row.deleted = record.isDeleted == 1;
    return row;
}

// Wraps cases that need no reading in a task that ends without a failure, so that _handleExportPdf
// awaits one type whichever way the cases come. The list is taken by value because the coroutine
// must own it.
QCoro::Task<CaseListHolder::ExportCases> asGiven(QList<Case> cases)
{
    co_return CaseListHolder::ExportCases { std::move(cases), std::nullopt };
}

// Asks whether to deactivate an active case, or to activate an inactive one again.
QCoro::Task<bool> askSwitch(QWidget* parent, bool active)
{
    // Nothing is awaited here: the dialog's own task goes back to the caller, which gets the
    // answer from it.
    if (active)
        return Helper::showConfirmationDialog(parent,
            QStringLiteral("Êtes-vous sûr de vouloir désactiver cette note?"),
            QStringLiteral("Supprimer la note et ses histoires?"), QStringLiteral("Supprimer"),
            FixedPalette::red());
    return Helper::showConfirmationDialog(parent, QStringLiteral("Cette note sera réactivée."),
        QStringLiteral("Activer de nouveau la note?"), QStringLiteral("Activer"),
        FixedPalette::green());
}
} // namespace

// An empty `clock` falls back to the current time. m_list is built from m_clock, and m_frame from
// m_list's filter, so the class must declare these three in that order: members are initialised as
// declared, not as listed here.
CaseTab::CaseTab(AppContainer* container, std::shared_ptr<const Entity> record,
    QString pageStorageKey, QWidget* parent, std::function<QDateTime()> clock)
    : RecordSubTab(std::move(record), std::move(pageStorageKey), parent)
    , m_container(container)
    , m_clock(clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); })
    , m_list(container, caseListSetup(), m_clock)
    , m_frame(new RecordListFrame(m_list.listFilter(), this))
    , m_exportFiltered(new QPushButton(QStringLiteral("Exporter les notes filtrées"), this))
    , m_details(new CaseDetailsColumn(this))
    , m_lines(new CaseLinesPane(this))
{
    // The parameter `record` hides the method of that name and has been moved from above, so the
    // record is read back through this->.
    m_frame->setRecord(*this->record());
    m_frame->follow(&m_list);
    // White on the orange where it reads, black where it does not.
    QPalette orange = m_exportFiltered->palette();
    orange.setColor(QPalette::Button, FixedPalette::orange());
    orange.setColor(QPalette::ButtonText, ReadableInk::on(FixedPalette::orange(), Qt::white));
    m_exportFiltered->setPalette(orange);
    InkKeeper::keepGlyph(m_exportFiltered, AppIcon::Glyph::pdf, LookInk::buttonText(), 18);
    // Fills the button's rectangle with its background role, which for a button is the
    // QPalette::Button colour set above.
    m_exportFiltered->setAutoFillBackground(true);
    // Stays off until _showList finds at least one case to export.
    m_exportFiltered->setEnabled(false);
    m_frame->addToolbarExtra(m_exportFiltered);

    // Below the width of the two panes (a 1200-wide window with both sidebars open), the list
    // stands above the lines, so that their tools stay in view.
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    // The stretch of 1 gives the spare height to the list; the details take what they ask for.
    leftLayout->addWidget(m_frame, 1);
    leftLayout->addWidget(m_details);
    auto* panes = new ListDetailPanes(left, m_lines, 370, minimumLinesWidth, this);
    // Stacked, the details fold to one line (their rows two to a line once opened), and the list
    // keeps three rows: the lines below get the rest of the height.
    connect(panes, &ListDetailPanes::stackedChanged, this, [this](bool stacked) {
        m_details->setNarrow(stacked);
        const int listHeight = RecordListDelegate::shownRowsHeight;
        // Equal minimum and maximum pin the list's height while stacked; side by side, 0 and
        // QWIDGETSIZE_MAX lift both limits again.
        m_frame->listView()->setMinimumHeight(stacked ? listHeight : 0);
        m_frame->listView()->setMaximumHeight(stacked ? listHeight : QWIDGETSIZE_MAX);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SidewaysScroll(panes, this));

    connect(m_frame, &RecordListFrame::reloadRequested, this,
        [this] { _start(loadCases(), QStringLiteral("CaseTab::loadCases")); });
    connect(m_frame, &RecordListFrame::newRequested, this, &CaseTab::_openNewCaseEditor);
    connect(m_frame, &RecordListFrame::rowActivated, this, [this](int id) {
        // An id that the list does not hold opens nothing.
        if (std::optional<Case> listed = m_list.byId(id))
            _start(_openCase(std::move(*listed)), QStringLiteral("CaseTab::_openCase"));
    });
    // The `true` travels through the dialog to _handleExportPdf, where it has each case's lines
    // read before the PDF is written.
    connect(m_exportFiltered, &QPushButton::clicked, this,
        [this] { _showExportDialog(filteredCases(), true); });
    // Deleted lines show only while the inactive items are asked for.
    connect(m_frame->inactiveBox(), &QCheckBox::toggled, this, [this] { _showSelected(); });
    connect(m_details, &CaseDetailsColumn::toggleRequested, this, [this] {
        if (!m_list.selected())
            return;
        // A case with no id, or one below 1, is not stored yet: the toast replaces a question
        // whose answer could not be saved.
        if (m_list.selected()->id.value_or(0) <= 0) {
            Helper::showToaster(
                ToasterColor::orange, QStringLiteral("La note n'est pas encore créé"));
            return;
        }
        _deleteCase(*m_list.selected());
    });
    connect(m_lines, &CaseLinesPane::addLineRequested, this, [this] {
        if (m_list.selected())
            _editHistory(_newLine(*m_list.selected()));
    });
    connect(m_lines, &CaseLinesPane::exportRequested, this, [this] {
        // The selected case goes alone, with `false`: the lines it already holds are exported
        // without being read again.
        if (m_list.selected())
            _showExportDialog({ *m_list.selected() }, false);
    });
    connect(m_lines, &CaseLinesPane::deleteRequested, this, [this] {
        if (m_list.selected())
            _deleteCase(*m_list.selected());
    });
    connect(m_lines, &CaseLinesPane::editLineRequested, this,
        [this](const CaseHistory& line) { _editHistory(line); });
    connect(m_lines, &CaseLinesPane::retryRequested, this, [this] {
        // Trying again takes the same path as a click on the row, with a copy of the selected
        // case.
        if (m_list.selected())
            _start(_openCase(*m_list.selected()), QStringLiteral("CaseTab::_openCase"));
    });
    connect(m_lines, &CaseLinesPane::deleteLineRequested, this, &CaseTab::_deleteHistory);
    connect(&m_list, &CaseListHolder::operationFinished, this, &CaseTab::operationFinished);

    connect(&m_list, &RecordListHolderBase::rowsLoaded, this, [this] {
        // Drawn before the signal goes out, so that a listener of casesLoaded finds the rows in
        // place.
        _showList();
        emit casesLoaded();
    });
    connect(&m_list, &RecordListHolderBase::selectionChanged, this, [this] {
        _showSelected();
        emit selectionChanged();
    });

    // Both draw the tab's state before anything is loaded, so that it never shows unfilled
    // widgets.
    _showList();
    _showSelected();
    // The first load waits for the event loop, by which time the code that built the tab can have
    // connected to casesLoaded. With the tab as context, the timer does nothing if the tab is
    // deleted before then.
    QTimer::singleShot(
        0, this, [this] { _start(loadCases(), QStringLiteral("CaseTab::loadCases")); });
}

void CaseTab::recordReplaced()
{
    // The editor and export code calls record() at the moment of use, so it needs no refresh here.
    m_frame->setRecord(*record());
}

QString CaseTab::getStateLabel(const QString& key, const S* texts)
{
    return CaseLabels::stateLabel(key, texts);
}

QString CaseTab::getPriorityLabel(const QString& key, const S* texts)
{
    return CaseLabels::priorityLabel(key, texts);
}

// The rows, the export button's state and the cases exported are taken from here, so an export
// covers the cases that the list's filter lets through.
QList<Case> CaseTab::filteredCases() const
{
    return m_list.filtered();
}

// For tasks whose result nobody here needs; where an answer or a result decides what follows,
// runFor is used with a callback instead.
void CaseTab::_start(QCoro::Task<> task, const QString& what)
{
    runDetached(std::move(task), what);
}

// ---- Loading and opening ----

QCoro::Task<> CaseTab::loadCases()
{
    // The task hands back no rows: the tab redraws when m_list emits rowsLoaded.
    co_await m_list.load();
}

// The case is taken by value, since callers pass the one in m_list's selection and a reference
// could dangle once opening replaces it.
QCoro::Task<> CaseTab::_openCase(Case row)
{
    co_await m_list.open(std::move(row));
}

// ---- Creating a case ----

void CaseTab::_openNewCaseEditor()
{
    const User& user = m_container->signedInSession()->connectedUser();
    // One reading of the clock serves the case, its first line and the editor, so that their dates
    // agree to the second.
    const QDateTime now = m_clock();
    const QString kind = m_frame->kindCode();
    Case prepared;
    // 0 marks a case not yet stored: the checks made before deactivating turn away an id below 1.
    prepared.id = 0;
    prepared.idClient = record()->idClient;
    prepared.isDeleted = 0;
    prepared.createDate = now;
    prepared.updateDate = now;
    prepared.useridCreate = user.id;
    prepared.resource = kind;
    prepared.idResource = record()->id;
    prepared.resourceName = record()->getFullname();
    prepared.name = QStringLiteral("Nouvelle note");
    prepared.description = QString();
    prepared.state = QStringLiteral("open");
    prepared.priority = QStringLiteral("normal");

    CaseHistory first;
    first.id = 0;
    // The case has no id yet, so its first line cannot point to it and carries 0 as well.
    first.idCase = 0;
    first.idClient = record()->idClient;
    first.idResource = record()->id;
    first.resource = kind;
    first.resourceName = record()->getFullname();
    first.description = QString();
    first.note = QString();
    // This date is kept as text in caseDateFormat, while the two below take the date-time itself.
    first.date = now.toString(caseDateFormat);
    first.isDeleted = 0;
    first.createDate = now;
    first.updateDate = now;
    first.useridCreate = user.id;

    const QPointer<CaseHistoryEditorDialog> editor(
        new CaseHistoryEditorDialog(m_container, first, prepared, this, now));
    // The case and the line that the editor's saves stored: its next save updates them.
    auto stored = std::make_shared<CaseNoteWrite::Stored>();
    // Each save works on a fresh copy of `prepared`, whereas `stored` is shared between them: what
    // the first save leaves there is what the second one finds.
    editor->setSaveAction([this, prepared, stored](CaseHistoryEdit edit, WriteAction write) {
        return _createCase(prepared, std::move(edit), std::move(write), stored);
    });
    // Made before the dialog opens, while the focus is still where the user left it, and used once
    // the dialog has closed.
    const FocusReturn origin(this);
    // The dialog's result is ignored, because saving goes through the action set above and not
    // through the way the editor closes.
    runFor(
        this, openAndAwaitResult(editor), [origin](int) { origin.giveBack(); },
        QStringLiteral("CaseTab::_openNewCaseEditor"));
}

QCoro::Task<bool> CaseTab::_createCase(Case prepared, CaseHistoryEdit edit, WriteAction write,
    std::shared_ptr<CaseNoteWrite::Stored> stored)
{
    // Hands over m_list's task as it is, so the bool that the editor receives is the list's own
    // answer.
    return m_list.create(std::move(prepared), std::move(edit), std::move(write), std::move(stored));
}

// ---- Lines ----

CaseHistory CaseTab::_newLine(const Case& record) const
{
    CaseHistory line;
    line.id = 0;
    line.idCase = record.id;
    line.idClient = record.idClient;
    line.idResource = record.idResource;
    line.resource = m_frame->kindCode();
    line.resourceName = record.resourceName;
    line.isDeleted = 0;
    line.useridCreate = m_container->signedInSession()->connectedUser().id;
    // Counted on the case held by m_list, not on the filtered copy in the pane: with 3 lines of
    // which 1 is hidden as deleted, the new line gets 3, not 2. A case without lines gives 0.
    line.ordre = int(record.lstCaseHistory.size());
    return line;
}

// Serves both a stored line and a fresh one from _newLine; the two save through _updateHistory,
// and only the line's id tells them apart.
void CaseTab::_editHistory(const CaseHistory& line)
{
    // The editor opens on the next turn of the event loop, once the click has been handled.
    QTimer::singleShot(0, this, [this, line, origin = FocusReturn(this)] {
        // The selection is read again on this later turn, since it may have gone since the click;
        // without one, there is no case to give the editor.
        if (!m_list.selected())
            return;
        const QPointer<CaseHistoryEditorDialog> editor(
            new CaseHistoryEditorDialog(m_container, line, *m_list.selected(), this, m_clock()));
        // The line (and the case) that the editor's saves stored: its next save updates them.
        auto stored = std::make_shared<CaseNoteWrite::Stored>();
        // A line with id 42 starts with 42 here, so that its first save already updates it. A new
        // line has id 0 and leaves lineId at its default.
        if (line.id.value_or(0) > 0)
            stored->lineId = line.id;
        editor->setSaveAction([this, stored](CaseHistoryEdit edit, WriteAction write) {
            return _updateHistory(std::move(edit), std::move(write), stored);
        });
        // The line's rebuilt card stands for the pencil that opened the editor.
        const std::optional<int> lineId = line.id;
        runFor(
            this, openAndAwaitResult(editor),
            [this, origin, lineId](int) {
                // The card is looked up only once the dialog has closed: a change rebuilds the
                // cards, and a pointer taken on opening could be to a deleted one.
                origin.giveBack([this, lineId]() -> QWidget* {
                    for (CaseLineCard* card : m_lines->cards()) {
                        if (lineId && card->line().id == lineId)
                            return card->editButton();
                    }
                    // Reached when no card built so far has the id: a new line's 0 matches no
                    // stored line, and a line far down the case may not have its card yet.
                    return nullptr;
                });
            },
            QStringLiteral("CaseTab::_editHistory"));
    });
}

QCoro::Task<bool> CaseTab::_updateHistory(
    CaseHistoryEdit edit, WriteAction write, std::shared_ptr<CaseNoteWrite::Stored> stored)
{
    return m_list.updateLine(std::move(edit), std::move(write), std::move(stored));
}

void CaseTab::_deleteHistory(const CaseHistory& line)
{
    // The callback keeps its own copy of the line, as the card that sent it may be gone when the
    // question is answered.
    runFor(
        this,
        Helper::showConfirmationDialog(this,
            QStringLiteral("Êtes-vous sûr de vouloir supprimer cette note de l'historique ?"),
            QStringLiteral("Supprimer la note"), QStringLiteral("Supprimer"), FixedPalette::red()),
        [this, line](bool confirmed) {
            if (confirmed)
                _start(m_list.deleteLine(line, WriteKey::oneOff()),
                    QStringLiteral("CaseTab::_deleteHistory"));
        },
        QStringLiteral("CaseTab::_deleteHistory"));
}

// ---- Deactivating and saving a case ----

void CaseTab::_deleteCase(const Case& record)
{
    // Read before the question is asked, so that the wording shown and the flag written afterwards
    // agree.
    const bool active = record.isDeleted == 0;
    // The callback copies `record`: the reference points into m_list's selection, which can change
    // while the question is open.
    runFor(
        this, askSwitch(this, active),
        [this, record, active](bool confirmed) {
            if (!confirmed)
                return;
            // Deactivating is a save with the flag turned, not a removal: an active case goes from
            // 0 to 1, an inactive one back to 0.
            const Case flipped = record.copyWith(
                { .isDeleted = active ? 1 : 0, .updateDate = PureHelper::updateDate() });
            // The lines pane's delete button comes here without the id check that the details'
            // toggle makes first, and the selection may have gone during the question.
            if (!m_list.selected() || m_list.selected()->id.value_or(0) < 1) {
                Helper::showToaster(
                    ToasterColor::orange, QStringLiteral("La note n'est pas encore créé"));
                return;
            }
            _handleSave(flipped);
        },
        QStringLiteral("CaseTab::_deleteCase"));
}

void CaseTab::_handleSave(Case record)
{
    // Filed under the record whose tab lists the case, so that it shows in that record's
    // history; the case's id goes in the row's value.
    RecordListActivity activity { QStringLiteral("Titre: ") + record.name.value_or(QString()),
        QStringLiteral("CASE"), m_frame->kindCode(), RecordSubTab::record()->id.value_or(0),
        RecordSubTab::record()->getFullname() };
    // The activity has to be complete before this call, since it reads the case's name and the
    // case is moved away here. operationFinished goes out whether the save gives true or false.
    runFor(
        this, m_list.save(std::move(record), WriteKey::oneOff(), std::move(activity)),
        [this](bool) { emit operationFinished(); }, QStringLiteral("CaseTab::_handleSave"));
}

// ---- Export ----

void CaseTab::_showExportDialog(const QList<Case>& cases, bool all)
{
    // Stops an empty export, which also keeps cases.first() below valid.
    if (cases.isEmpty())
        return;
    // An export of the filtered list passes no case to the file name; an export of a single case
    // passes that case.
    const QString name
        = NotesPdfWriter::fileName(*record(), all ? nullptr : &cases.first(), m_clock());
    // Path, dialog and export follow one another, each started in the callback of the step before.
    // The callbacks carry a copy of the cases, so a reload in the meantime does not change what is
    // exported.
    runFor(
        this, Helper::getExportPathOf(m_container, name),
        [this, cases, all](const QString& path) {
            const QPointer<NotesExportDialog> dialog(
                new NotesExportDialog(all, int(cases.size()), path, this));
            runFor(
                this, openAndAwaitResult(dialog),
                [this, dialog, cases, all](int result) {
                    // `dialog` turns null if the dialog is deleted, hence the check before its
                    // path is read. The path comes from the dialog and not from the one it was
                    // opened with, so the dialog has the last word.
                    if (dialog && result == QDialog::Accepted)
                        _handleExportPdf(cases, dialog->path(), all);
                },
                QStringLiteral("CaseTab::export"));
        },
        QStringLiteral("CaseTab::export"));
}

void CaseTab::_handleExportPdf(QList<Case> cases, const QString& path, bool readLines)
{
    _setExportRunning(true);
    // Shared with the callback below, which keeps the guard alive after this function returns and
    // lowers it when the export ends.
    auto busy = std::make_shared<BusyGuard>(
        m_container->spinnerNotifierProvider(), QStringLiteral("Génération du PDF..."));
    // Taken before the lines are read, so that ticking the box during the read does not change
    // this export.
    const bool withDeleted = m_frame->inactive();
    // A listed case comes without its lines: each is read as opening it does.
    QCoro::Task<CaseListHolder::ExportCases> read
        = readLines ? m_list.withLinesRead(std::move(cases)) : asGiven(std::move(cases));
    runFor(
        this, std::move(read),
        [this, busy, path, withDeleted](CaseListHolder::ExportCases exported) {
            // One failed read gives up the whole export: no file is written, rather than a PDF
            // lacking some of the notes.
            if (exported.failure) {
                AppLogger::error(
                    QStringLiteral("Erreur export PDF Notes : ") + exported.failure->logText());
                m_container->failureReporter()->report(
                    *exported.failure, QStringLiteral("Erreur lors de l'export"));
            } else {
                // The same filter as the pane's: unless inactive items are asked for, a case of 5
                // lines with 2 deleted is exported with 3.
                for (Case& record : exported.cases)
                    record = CaseLineFilter::withShownLines(std::move(record), withDeleted);
                _writeExport(std::move(exported.cases), path);
            }
            // Reached after a failure as after a success, since _writeExport catches its
            // exceptions itself; letting one through would leave the spinner up and the export
            // button off.
            busy->lower();
            _setExportRunning(false);
            emit operationFinished();
        },
        QStringLiteral("CaseTab::_handleExportPdf"));
}

void CaseTab::_writeExport(QList<Case> cases, const QString& path)
{
    try {
        NotesPdfWriter::Input input { record()->getFullname(), std::move(cases),
            m_container->signedInSession()->connectedUser().key, m_clock(), S::of() };
        // The whole PDF is built in memory before the file is opened. Opening truncates, so an
        // exception thrown while building leaves a file already at that path untouched.
        const QByteArray bytes = NotesPdfWriter::write(input);
        QFile file(path);
        // write() may take fewer bytes than it is given, and a full disk may show only when the
        // buffer is flushed, so success needs all three steps to pass.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(bytes) != bytes.size() || !file.flush())
            throw AppException(QStringLiteral("Le fichier n'a pas pu être écrit : ") + path
                + QStringLiteral(" (") + file.errorString() + QLatin1Char(')'));
        // Closed before the bar offers OUVRIR, so that the program opening the PDF does not find
        // it still held here.
        file.close();
        Helper::showToaster(ToasterColor::green, QStringLiteral("PDF généré avec succès"));
        Helper::showSnackBar(ToasterColor::blue,
            QStringLiteral("Fichier enregistré : ") + QFileInfo(path).fileName(), exportBarSeconds,
            QStringLiteral("OUVRIR"),
            [path] { runDetached(Helper::openFile(path), QStringLiteral("CaseTab::openExport")); });
    } catch (const std::exception& error) {
        // The log gets the exception's text; the user gets a general message.
        AppLogger::error(QStringLiteral("Erreur export PDF Notes : ") + exceptionText(error));
        Helper::showToaster(ToasterColor::red, QStringLiteral("Erreur lors de l'export"));
    }
}

// ---- Showing ----

void CaseTab::_showList()
{
    QList<RecordListRow> rows;
    // Taken once, so that the rows and the button's state come from the same list.
    const QList<Case> shown = filteredCases();
    rows.reserve(shown.size());
    for (const Case& record : shown)
        rows.append(caseRow(record));
    m_frame->setRows(std::move(rows));
    // The running flag counts here too: a reload finishing during an export would otherwise turn
    // the button on again.
    m_exportFiltered->setEnabled(!shown.isEmpty() && !m_exportRunning);
}

void CaseTab::_showSelected()
{
    const std::optional<Case>& selected = m_list.selected();
    // Without a selection, the frame, the details and the lines pane are each given nullopt, which
    // clears what the last case left.
    m_frame->setSelectedId(selected ? selected->id : std::nullopt);
    m_details->setCase(selected, selected ? _authorOf(*selected) : std::nullopt);
    // The pane gets a filtered copy while m_list keeps the full case, so toggling the inactive box
    // can bring deleted lines back without a new read.
    m_lines->setCase(selected
            ? std::optional<Case>(CaseLineFilter::withShownLines(*selected, m_frame->inactive()))
            : std::nullopt);
    // Has to come after setCase, which clears any failure and turns the add and export buttons on;
    // showLinesFailure then hides the lines and turns both off.
    if (selected && m_list.readFailure())
        m_lines->showLinesFailure(m_list.readFailure()->userText());
}

void CaseTab::_setExportRunning(bool running)
{
    // Stored as well as applied, because _showList reads it whenever the rows are drawn again.
    m_exportRunning = running;
    // The end of an export turns the button on only if the filter still leaves a case to export.
    m_exportFiltered->setEnabled(!running && !filteredCases().isEmpty());
}

// Looks only at the reference data already held and waits for no load: asked too early, it gives
// nullopt, and the next _showSelected looks again.
std::optional<QString> CaseTab::_authorOf(const Case& record) const
{
    if (!record.useridCreate)
        return std::nullopt;
    // A bundle that failed to load, or a user it does not hold, leaves the author unknown.
    const ReferenceDataState& state
        = m_container->records()->referenceDataNotifierProvider()->state();
    if (!state.bundle)
        return std::nullopt;
    for (const User& user : state.bundle->lstUsers) {
        if (user.id == record.useridCreate)
            return user.key;
    }
    return std::nullopt;
}
