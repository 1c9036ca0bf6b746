/*
 * Shows a record's documents in a list, with the details of the selected one and its content in a
 * viewer. m_list holds the rows and the selection, and its signals drive the view: rowsLoaded
 * redraws the list, selectionChanged runs _showSelected(), which chooses a source and starts
 * _showDocument(). m_viewed and m_source remember what was last selected and where it is read
 * from, while m_contentReads drops a read that a newer selection has overtaken. A click on the
 * chip passes through _deleteDocument() for the question and _saveDocument() for the write.
 */
#include "presentation/widgets/record_tabs/documents/document_tab.h"

#include "config/themes/fixed_palette.h"
#include "data/models/entity.h"
#include "data/models/pure_helper.h"
#include "data/models/response.h"
#include "data/models/user.h"
#include "data/platform/dialog_presenter.h"
#include "data/platform/file_picker.h"
#include "data/platform/pdf_pages.h"
#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/busy_guard.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/signed_in_session.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "data/services/request_failure.h"
#include "data/services/run_for.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/kit/list_detail_panes.h"
#include "presentation/kit/plain_tool_tip.h"
#include "presentation/kit/sideways_scroll.h"
#include "presentation/widgets/record_tabs/documents/document_details_column.h"
#include "presentation/widgets/record_tabs/documents/document_viewer.h"
#include "presentation/widgets/record_tabs/record_list_delegate.h"
#include "presentation/widgets/record_tabs/record_list_frame.h"
#include "utils/helper.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Room for the viewer's header and a readable page.
constexpr int minimumViewerWidth = 420;
// The rows that the list shows at least, above the viewer of a narrow view.

RecordListSetup documentListSetup()
{
    return { QStringLiteral("document.period.month.before"), QStringLiteral("create_date"),
        QString(), QStringLiteral("Aucun document trouvé") };
}

RecordListTexts documentListTexts()
{
    return { QStringLiteral("Chargement des documents..."),
        QStringLiteral("Erreur chargement documents: "), QString(),
        QStringLiteral("Document sauvegardé !"), QStringLiteral("Erreur sauvegarde document: "),
        QStringLiteral("Erreur lors de la sauvegarde du document !") };
}

RecordListRow documentRow(const Document& document)
{
    RecordListRow row;
    row.id = document.id.value_or(0);
    const QString name = document.name.value_or(QString());
    row.title = name.isEmpty() ? QStringLiteral("Sans nom") : name;
    row.subtitle = PureHelper::getStringFromDatetimeWithtime(document.createDate);
    const QString description = document.description.value_or(QString());
    row.toolTip = description.isEmpty() ? QStringLiteral("Aucune description") : description;
    const QString extension = DocumentContent::extension(document.path.value_or(QString()));
    if (extension == QStringLiteral(".pdf")) {
        row.icon = AppIcon::Glyph::pdf;
        row.iconColor = FixedPalette::orange();
    } else if (DocumentContent::isPictureExtension(extension)) {
        row.icon = AppIcon::Glyph::image;
        row.iconColor = QColor(0xAE, 0xD5, 0x81);
    } else {
        row.icon = AppIcon::Glyph::file;
        row.iconColor = FixedPalette::blueAccent();
    }
    // An unset isDeleted counts as not deleted, as on the chip of the details column.
    row.deleted = document.isDeleted == 1;
    return row;
}

// Stores `document`; a failure is told through the failure reporter, the tab open or not.
// Answers whether the server took it.
// Whether two versions of a row show the same thing in the viewer.
bool sameContent(const Document& a, const Document& b)
{
    // Name, note and isDeleted are left out on purpose of the comparison: a version that differs
    // only there needs new details and a new header, but no new read of the content.
    return a.id == b.id && a.path == b.path && a.byteDocument == b.byteDocument;
}

} // namespace

// Members are initialised in the order of the header: m_clock before m_list, which is given it,
// and m_list before m_frame, which takes its filter. Moving these declarations would hand over
// members that are not built yet.
DocumentTab::DocumentTab(AppContainer* container, std::shared_ptr<const Entity> record,
    QString tabId, QString pageStorageKey, QWidget* parent, std::function<QDateTime()> clock)
    : RecordSubTab(std::move(record), std::move(pageStorageKey), parent)
    , m_container(container)
    , m_tabId(std::move(tabId))
    , m_clock(clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); })
    , m_list(container, documentListTexts(), documentListSetup(), m_clock)
    , m_contentReads(LatestLoadNotifier<QByteArray>::Value::data({}))
    , m_frame(new RecordListFrame(m_list.listFilter(), this))
    , m_details(new DocumentDetailsColumn(this))
    , m_title(new QLabel(this))
    , m_print(new QToolButton(this))
    , m_viewer(new DocumentViewer(this))
{
    // `this->` is needed: the parameter `record` hides the method of that name and was already
    // moved into the base class.
    m_frame->setRecord(*this->record());
    m_frame->follow(&m_list);
    // The documents' window has no clearing button.
    m_frame->clearButton()->hide();

    // Below the width of the two panes (a 1200-wide window with both sidebars open), the list
    // stands above the viewer, so that the viewer and its print button stay in view.
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    leftLayout->addWidget(m_frame, 1);
    leftLayout->addWidget(m_details);

    // Plain text, so that a document name holding markup is shown as typed.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setMinimumWidth(40);
    // Ignored keeps a long name from widening the pane; the label may shrink to 40 pixels, and
    // _showHeader() puts the name in the tooltip too.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    InkKeeper::keepGlyph(m_print, AppIcon::Glyph::print, LookInk::buttonText(), 20);
    m_print->setToolTip(QStringLiteral("Imprimer le document"));
    m_print->setAccessibleName(QStringLiteral("Imprimer le document"));
    m_print->setAutoRaise(true);
    auto* right = new QWidget(this);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 6, 8, 6);
    header->addWidget(m_title, 1);
    header->addWidget(m_print);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    rightLayout->addLayout(header);
    rightLayout->addWidget(m_viewer, 1);

    auto* panes = new ListDetailPanes(left, right, 370, minimumViewerWidth, this);
    // Stacked, the list keeps room for a few rows; the details give way (their rows scroll).
    connect(panes, &ListDetailPanes::stackedChanged, this, [this](bool stacked) {
        m_frame->listView()->setMinimumHeight(stacked ? RecordListDelegate::shownRowsHeight : 0);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SidewaysScroll(panes, this));

    connect(m_frame, &RecordListFrame::reloadRequested, this,
        [this] { _start(loadDocuments(), QStringLiteral("DocumentTab::loadDocuments")); });
    connect(m_frame, &RecordListFrame::newRequested, this, [this] { _openNewDocumentDialog(); });
    connect(m_frame, &RecordListFrame::rowActivated, this, &DocumentTab::openDocument);
    // The selection is read at the time of the click, and the click does nothing when there is
    // none.
    connect(m_details, &DocumentDetailsColumn::toggleRequested, this, [this] {
        if (m_list.selected())
            _deleteDocument(*m_list.selected());
    });
    connect(m_print, &QToolButton::clicked, this,
        [this] { _start(_printDocument(), QStringLiteral("DocumentTab::_printDocument")); });
    connect(m_viewer, &DocumentViewer::pdfFailed, this, &DocumentTab::_pdfFailed);
    // A retry reuses the source chosen at selection and counts as asked by the user; without that
    // `true`, a web address would go back to its offer instead of being read again.
    connect(m_viewer, &DocumentViewer::retryRequested, this, [this] {
        if (m_list.selected() && m_source)
            _start(_showDocument(*m_list.selected(), *m_source, true),
                QStringLiteral("DocumentTab::_show"));
    });
    // Passed straight on for a PDF that opened; _pdfFailed() emits the same signal for one that
    // did not, so listeners hear of both endings.
    connect(m_viewer, &DocumentViewer::pdfShown, this, &DocumentTab::documentShown);
    // The user took up the offer made by showWebAddress(), so this second call goes past it and
    // fetches the address.
    connect(m_viewer, &DocumentViewer::webAddressOpenRequested, this, [this] {
        if (m_list.selected() && m_source)
            _start(_showDocument(*m_list.selected(), *m_source, true),
                QStringLiteral("DocumentTab::_show"));
    });

    // The list is redrawn before documentsLoaded() goes out, so a listener finds the new rows in
    // the frame.
    connect(&m_list, &RecordListHolderBase::rowsLoaded, this, [this] {
        _showList();
        emit documentsLoaded();
    });
    connect(&m_list, &RecordListHolderBase::selectionChanged, this, &DocumentTab::_showSelected);

    // Draws the empty state by hand, as no signal of m_list has reached the tab yet. With nothing
    // selected, _showSelected() puts up the prompt and _showHeader() hides the print button.
    _showList();
    _showSelected();
    // The zero delay lets the creator connect to the signals before the load starts. With `this`
    // as context, the call is dropped if the tab is destroyed first.
    QTimer::singleShot(
        0, this, [this] { _start(loadDocuments(), QStringLiteral("DocumentTab::loadDocuments")); });
}

DocumentTab::~DocumentTab() = default;

void DocumentTab::recordReplaced()
{
    m_frame->setRecord(*record());
}

QList<Document> DocumentTab::filteredDocuments() const
{
    return m_list.filtered();
}

// An id that is not listed is ignored. The viewer is not touched here: it follows from the
// selectionChanged signal of m_list.
void DocumentTab::openDocument(int id)
{
    if (std::optional<Document> listed = m_list.byId(id))
        m_list.select(std::move(listed));
}

void DocumentTab::_start(QCoro::Task<> task, const QString& what)
{
    runDetached(std::move(task), what);
}

// ---- The list ----

QCoro::Task<> DocumentTab::loadDocuments()
{
    co_await m_list.load();
}

void DocumentTab::_showList()
{
    QList<RecordListRow> rows;
    for (const Document& document : filteredDocuments())
        rows.append(documentRow(document));
    m_frame->setRows(std::move(rows));
    m_frame->setSelectedId(m_list.selected() ? m_list.selected()->id : std::nullopt);
}

// ---- The selection and the viewer ----

void DocumentTab::_showSelected()
{
    const std::optional<Document>& selected = m_list.selected();
    // Must be worked out before m_viewed is overwritten on the next line. When it is true, the
    // viewer and any read on its way are left alone, and just the details, the marked row and the
    // header are refreshed.
    const bool sameShown = m_viewed && selected && sameContent(*m_viewed, *selected);
    m_viewed = selected;
    m_frame->setSelectedId(selected ? selected->id : std::nullopt);
    m_details->setDocument(selected, selected ? _authorOf(*selected) : std::nullopt);
    if (!sameShown) {
        if (!selected) {
            m_source.reset();
            // Without this, a read still on its way for the former document could replace the
            // prompt when it answers.
            m_contentReads.dropPendingLoad();
            m_viewer->showPrompt(QStringLiteral("Sélectionnez un document pour l'afficher."));
        } else {
            const QString docHost = m_container->appSettingsProvider()->getSetting<QString>(
                DocumentSources::docHostSetting(), DocumentSources::defaultDocHost());
            if (selected->byteDocument && !selected->byteDocument->isEmpty())
                AppLogger::info(QStringLiteral(
                    "Lecture des données binaires du document, analyse du contenu..."));
            // The choice settles both the origin of the bytes and the kind they are shown as, and
            // it is made before any file is read. m_source has to be set before _showHeader()
            // below, which decides from it whether to show the print button.
            m_source = DocumentSources::choose(*selected, docHost);
            // A QCoro task runs at once up to its first suspension, so for text or a picture held
            // in the row, documentShown() is emitted inside this call, ahead of
            // selectionChanged().
            _start(_showDocument(*selected, *m_source), QStringLiteral("DocumentTab::_show"));
        }
    }
    _showHeader();
    emit selectionChanged();
}

void DocumentTab::_showHeader()
{
    const std::optional<Document>& selected = m_list.selected();
    if (!selected) {
        m_title->clear();
        m_title->setToolTip(QString());
        m_print->hide();
        return;
    }
    const QString name = selected->name.value_or(QString());
    const QString shown = name.isEmpty() ? QStringLiteral("Document") : name;
    m_title->setText(shown);
    m_title->setToolTip(plainToolTip(shown));
    // This looks at the chosen source, not at the viewer: the button can appear while the PDF is
    // still loading, or while a web address is merely offered. _printDocument() answers a click
    // that comes too early.
    m_print->setVisible(m_source && m_source->origin != DocumentSource::Origin::none
        && m_source->kind == DocumentContent::Kind::pdf);
}

// Gets the bytes according to the origin, then shows them according to the kind. `document` and
// `source` are taken by value because the coroutine can outlast the selection it was started for;
// references into m_list or m_source could change during the read.
QCoro::Task<> DocumentTab::_showDocument(Document document, DocumentSource source, bool userAsked)
{
    const std::optional<QString> path = document.path;
    QByteArray bytes;
    switch (source.origin) {
    case DocumentSource::Origin::none:
        m_contentReads.dropPendingLoad();
        m_viewer->showUnreadable(path);
        emit documentShown();
        co_return;
    case DocumentSource::Origin::content:
        m_contentReads.dropPendingLoad();
        // Relies on DocumentSources::choose() naming this origin only for a document that has
        // bytes; the optional is not checked again here.
        bytes = *document.byteDocument;
        break;
    case DocumentSource::Origin::webAddress:
        // A mere selection stops at the offer and sends no request. It still emits
        // documentShown(), since the viewer has settled.
        if (!userAsked) {
            m_contentReads.dropPendingLoad();
            m_viewer->showWebAddress(source.address);
            emit documentShown();
            co_return;
        }
        [[fallthrough]];
    case DocumentSource::Origin::fileApi: {
        m_viewer->showPrompt(QStringLiteral("Chargement du document..."));
        // True for the fileApi origin alone; a web address is fetched without the session.
        const bool withSession = source.origin == DocumentSource::Origin::fileApi;
        const std::optional<AsyncValue<QByteArray>> answer
            = co_await m_contentReads.latest(m_list.fetchContent(source.address, withSession));
        // Dropped: another document was selected meanwhile, or the tab (which owns the reads) is
        // gone.
        if (!answer)
            co_return;
        // A failed read also ends in documentShown(), so that a listener waiting for the viewer to
        // settle is not left waiting.
        if (answer->hasError()) {
            AppLogger::error(QStringLiteral("Erreur chargement document: ") + answer->error());
            _showReadFailure(answer->error(), path);
            emit documentShown();
            co_return;
        }
        bytes = answer->value();
        break;
    }
    }
    switch (source.kind) {
    case DocumentContent::Kind::text:
        AppLogger::info(QStringLiteral("Contenu identifié comme TEXTE."));
        // The kind was chosen before a file was read, so its bytes may turn out not to be text;
        // what cannot be decoded is shown as an empty text.
        m_viewer->showText(DocumentContent::tryDecodeText(bytes).value_or(QString()));
        emit documentShown();
        break;
    case DocumentContent::Kind::picture:
        if (source.origin == DocumentSource::Origin::content)
            AppLogger::info(QStringLiteral("Contenu identifié comme IMAGE."));
        // The same can happen with a picture: the user is told by a toast, and documentShown()
        // follows all the same.
        if (!m_viewer->showPicture(bytes, path))
            Helper::showToaster(ToasterColor::red, QStringLiteral("Impossible de lire l'image."));
        emit documentShown();
        break;
    case DocumentContent::Kind::pdf:
        if (source.origin == DocumentSource::Origin::content)
            AppLogger::info(
                QStringLiteral("Contenu non identifié, tentative de lecture en tant que PDF."));
        // Ends in documentShown() (pdfShown) or in _pdfFailed().
        m_viewer->showPdf(std::move(bytes), path);
        break;
    }
}

// The error arrives as text, so its cases are told apart by their wording: a read error past the
// size limit has to contain tooLargeMessage() to be recognised here. That case gets the unreadable
// panel, any other the load failure notice.
void DocumentTab::_showReadFailure(const QString& error, const std::optional<QString>& path)
{
    // A document past the limit says so: reading it again would not help.
    if (error.contains(DocumentContent::tooLargeMessage())) {
        m_viewer->showUnreadable(path);
        Helper::showToaster(ToasterColor::red, DocumentContent::tooLargeMessage() + u'.');
        return;
    }
    const RequestFailure failure = RequestFailure::fromText(error);
    const QString heading = QStringLiteral("Impossible de lire le document.");
    m_viewer->showLoadFailure(failure.notice(heading));
    // The viewer already shows the failure; the reporter is told as well only when the failure
    // ends the session, which concerns more than this document.
    if (failure.endsSession())
        m_container->failureReporter()->report(failure, heading);
}

void DocumentTab::_pdfFailed(const QString& error, const QString& description)
{
    AppLogger::error(QStringLiteral("Erreur chargement PDF: ") + error + u' ' + description);
    Helper::showToaster(ToasterColor::red, QStringLiteral("Erreur lecture PDF: ") + description);
    emit documentShown();
}

std::optional<QString> DocumentTab::_authorOf(const Document& document) const
{
    // A document without a creator is looked up as user 0. When no user is found the answer is
    // none, which the details column shows as "S/O".
    const std::optional<User> user
        = m_container->records()->referenceDataNotifierProvider()->getUserById(
            document.useridCreate.value_or(0));
    if (!user)
        return std::nullopt;
    return user->key;
}

// ---- Adding, saving and switching ----

void DocumentTab::_saveDocument(Document document, QString unsaved)
{
    // A switch of the chip: the user does it again rather than trying it again.
    runFor(
        this,
        m_list.save(std::move(document), WriteKey::oneOff(), std::nullopt, std::move(unsaved)),
        [this](bool) { emit operationFinished(); }, QStringLiteral("DocumentTab::_saveDocument"));
}

// Asks, then saves the opposite state: with isDeleted unset or 0 the dialog offers "Désactiver"
// and 1 is saved; with 1 it offers "Réactiver" and 0 is saved. The callback holds its own copy of
// the document, because the caller passes a reference into the selection, which may change while
// the question is open.
void DocumentTab::_deleteDocument(const Document& document)
{
    const bool active = document.isDeleted.value_or(0) == 0;
    const QString title = active ? QStringLiteral("Désactiver le document ?")
                                 : QStringLiteral("Réactiver le document ?");
    const QString confirmLabel
        = active ? QStringLiteral("Désactiver") : QStringLiteral("Réactiver");
    const QColor confirmColor = active ? FixedPalette::red() : FixedPalette::green();
    runFor(
        this,
        Helper::showConfirmationDialog(this,
            QStringLiteral("Êtes-vous sûr de vouloir modifier l'état de ce document ?"), title,
            confirmLabel, confirmColor),
        [this, document, active](bool confirmed) {
            // A refusal emits operationFinished() too; after a yes, _saveDocument() emits it once
            // the save has ended, whether it was stored or not.
            if (!confirmed) {
                emit operationFinished();
                return;
            }
            _saveDocument(document.copyWith(active ? 1 : 0),
                QStringLiteral("l'état du document « ") + document.name.value_or(QString())
                    + QStringLiteral(" »"));
        },
        QStringLiteral("DocumentTab::_deleteDocument"));
}

QCoro::Task<> DocumentTab::_printDocument()
{
    // Null when the viewer has no PDF ready to print, as when the button is clicked during
    // loading; the user then gets a toast and nothing is printed.
    PdfPages* pdf = m_viewer->shownPdf();
    if (!pdf) {
        AppLogger::warning(
            QStringLiteral("Tentative d'impression mais la visionneuse PDF n'est pas prête."));
        Helper::showToaster(ToasterColor::orange,
            QStringLiteral("La visionneuse PDF n'est pas prête pour l'impression."));
        co_return;
    }
    AppLogger::info(QStringLiteral("Lancement de l'impression pour le document PDF."));
    co_await pdf->print(this, openAndAwaitResult);
}
