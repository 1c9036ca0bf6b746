/*
 * Shows one document at a time in a stack of pages: a message, text, a picture, a PDF, a web
 * address or one of two failure panels. Each show method calls _closePdf() before it fills its own
 * page; that empties the PDF view and raises m_shownRequest. Pictures and PDFs finish later: a
 * picture is put up only if the request number kept at its start is still current, and PDF answers
 * count only while m_pdfPending is set.
 */
#include "presentation/widgets/record_tabs/documents/document_viewer.h"

#include "config/themes/fixed_palette.h"
#include "data/platform/pdf_pages.h"
#include "data/services/off_thread.h"
#include "data/services/run_for.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/failed_load_panel.h"
#include "presentation/kit/zoomable_picture_view.h"
#include "presentation/widgets/record_tabs/documents/web_address_prompt.h"
#include "utils/picture_reader.h"

#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

DocumentViewer::DocumentViewer(QWidget* parent)
    : QStackedWidget(parent)
    , m_prompt(new QLabel(this))
    , m_text(new QPlainTextEdit(this))
    , m_picture(new ZoomablePictureView(this))
    , m_pdfPage(new QWidget(this))
    , m_unreadable(new QWidget(this))
    , m_path(new QLabel(m_unreadable))
    , m_webAddress(new WebAddressPrompt(this))
    , m_loadFailure(new FailedLoadPanel(this))
{
    m_prompt->setAlignment(Qt::AlignCenter);
    // Plain text, so a message that contains markup is shown as typed and not rendered.
    m_prompt->setTextFormat(Qt::PlainText);
    m_prompt->setWordWrap(true);

    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->document()->setDocumentMargin(16);
    m_text->setFrameShape(QFrame::NoFrame);

    // The PDF pages' view comes in here with the first PDF shown.
    (new QVBoxLayout(m_pdfPage))->setContentsMargins(0, 0, 0, 0);

    auto* icon = new QLabel(m_unreadable);
    icon->setPixmap(AppIcon::pixmap(AppIcon::Glyph::warning, 48, FixedPalette::orange()));
    icon->setAlignment(Qt::AlignCenter);
    auto* title = new QLabel(QStringLiteral("Impossible d'afficher le document."), m_unreadable);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    auto* reason
        = new QLabel(QStringLiteral("La source du document (données ou chemin) est "
                                    "manquante, invalide ou le format n'est pas supporté."),
            m_unreadable);
    reason->setWordWrap(true);
    reason->setAlignment(Qt::AlignCenter);
    m_path->setTextFormat(Qt::PlainText);
    m_path->setWordWrap(true);
    m_path->setAlignment(Qt::AlignCenter);
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont italic = m_path->font();
    italic.setItalic(true);
    m_path->setFont(italic);
    auto* panel = new QVBoxLayout(m_unreadable);
    panel->setContentsMargins(24, 24, 24, 24);
    panel->addStretch();
    panel->addWidget(icon);
    panel->addWidget(title);
    panel->addWidget(reason);
    panel->addWidget(m_path);
    panel->addStretch();

    // The order of these calls must match the Page enum, because page() casts the stack index:
    // m_prompt is 0, m_pdfPage 3, m_loadFailure 6. A page added here needs its enum value at the
    // same position.
    addWidget(m_prompt);
    addWidget(m_text);
    addWidget(m_picture);
    addWidget(m_pdfPage);
    addWidget(m_unreadable);
    addWidget(m_webAddress);
    addWidget(m_loadFailure);
    connect(m_loadFailure, &FailedLoadPanel::retryRequested, this, &DocumentViewer::retryRequested);
    connect(m_webAddress, &WebAddressPrompt::openRequested, this,
        &DocumentViewer::webAddressOpenRequested);
}

DocumentViewer::~DocumentViewer() = default;

DocumentViewer::Page DocumentViewer::page() const
{
    return static_cast<Page>(currentIndex());
}

void DocumentViewer::showPrompt(const QString& text)
{
    _closePdf();
    m_prompt->setText(text);
    setCurrentWidget(m_prompt);
}

void DocumentViewer::showText(const QString& text)
{
    _closePdf();
    m_text->setPlainText(text);
    setCurrentWidget(m_text);
}

bool DocumentViewer::showPicture(const QByteArray& bytes, const std::optional<QString>& path)
{
    _closePdf();
    // Only the size is asked for here, on the UI thread, so bytes that are no picture are refused
    // at once and the caller gets false with the panel already up.
    if (!PictureReader::sourceSize(bytes).isValid()) {
        showUnreadable(path);
        return false;
    }
    // Read for the largest size it is shown at fitted to the window, the screen's, off the UI
    // thread; the view is blank meanwhile.
    const QScreen* shownOn = screen();
    // Logical size times pixel ratio gives device pixels: 1280 x 720 at 1.5 becomes 1920 x 1080.
    // Without a screen, 1920 x 1080 is assumed.
    const QSize screenPixels = shownOn
        ? (QSizeF(shownOn->size()) * shownOn->devicePixelRatio()).toSize()
        : QSize(1920, 1080);
    // Taken after _closePdf() has raised the counter, so the number stands for this request; any
    // later show call raises it again and the comparison below fails.
    const quint64 shown = m_shownRequest;
    m_picture->setPicture(QImage());
    setCurrentWidget(m_picture);
    runFor(
        this, runOffThread([bytes, screenPixels] {
            return PictureReader::read(bytes, screenPixels).image;
        }),
        [this, shown, path](const QImage& picture) {
            // Another document shown since.
            if (shown != m_shownRequest)
                return;
            // The size could be read but not the picture: the panel replaces the blank view after
            // showPicture() has answered true, and pictureShown() is not emitted.
            if (picture.isNull()) {
                showUnreadable(path);
                return;
            }
            m_picture->setPicture(picture);
            emit pictureShown();
        },
        QStringLiteral("Lecture de l'image du document"));
    return true;
}

void DocumentViewer::showPdf(QByteArray bytes, const std::optional<QString>& path)
{
    _closePdf();
    m_pdfPath = path;
    // Set after _closePdf(), which clears it. From here the first ready or failed answer ends the
    // load.
    m_pdfPending = true;
    PdfPages* pages = _pdfPages();
    if (!pages) {
        // Told once the caller has returned, as a document that cannot be read is.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // If showText(), say, is called before this runs, _closePdf() has cleared
                // m_pdfPending and the call does nothing.
                _pdfFailed(QStringLiteral("Unknown"), QStringLiteral("lecteur PDF indisponible"));
            },
            Qt::QueuedConnection);
        return;
    }
    setCurrentWidget(m_pdfPage);
    pages->load(std::move(bytes));
}

void DocumentViewer::showUnreadable(const std::optional<QString>& path)
{
    _closePdf();
    // An empty path counts as none: the label is hidden instead of showing the prefix alone.
    const bool hasPath = path && !path->isEmpty();
    m_path->setText(hasPath ? QStringLiteral("Chemin spécifié: ") + *path : QString());
    m_path->setVisible(hasPath);
    setCurrentWidget(m_unreadable);
}

void DocumentViewer::showLoadFailure(const QString& text)
{
    _closePdf();
    m_loadFailure->showFailure(text);
    setCurrentWidget(m_loadFailure);
}

void DocumentViewer::showWebAddress(const QString& address)
{
    _closePdf();
    m_webAddress->setAddress(address);
    setCurrentWidget(m_webAddress);
}

PdfPages* DocumentViewer::shownPdf() const
{
    // m_pdf is kept after another page replaces the PDF, and the PDF page is made current before
    // loading ends, so neither the page nor the pointer is enough alone.
    return page() == Page::pdf && m_pdf && m_pdf->isReady() ? m_pdf : nullptr;
}

PdfPages* DocumentViewer::_pdfPages()
{
    // Made once and reused. When the factory gives null nothing is kept, so the next PDF tries
    // again.
    if (m_pdf)
        return m_pdf;
    m_pdf = PdfPagesFactory::createPages(this);
    if (m_pdf) {
        m_pdfPage->layout()->addWidget(m_pdf->widget());
        connect(m_pdf, &PdfPages::ready, this, &DocumentViewer::_pdfReady);
        connect(m_pdf, &PdfPages::failed, this, &DocumentViewer::_pdfFailed);
    }
    return m_pdf;
}

void DocumentViewer::_pdfReady()
{
    if (!m_pdfPending)
        return;
    m_pdfPending = false;
    emit pdfShown();
}

void DocumentViewer::_pdfFailed(const QString& error, const QString& description)
{
    if (!m_pdfPending)
        return;
    m_pdfPending = false;
    const std::optional<QString> path = m_pdfPath;
    // The panel goes up before the signal, so a directly connected receiver finds page() already
    // at unreadable.
    showUnreadable(path);
    emit pdfFailed(error, description);
}

void DocumentViewer::_closePdf()
{
    // Whatever is shown next replaces a picture still being read.
    ++m_shownRequest;
    // Lowered before clear(), so a ready or failed signal sent during that call would be ignored.
    m_pdfPending = false;
    if (m_pdf)
        m_pdf->clear();
}
