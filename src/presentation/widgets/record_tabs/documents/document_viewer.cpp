#include "presentation/widgets/record_tabs/documents/document_viewer.h"

#include "config/themes/fixed_palette.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/zoomable_picture_view.h"

#include <QImage>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
QString pdfErrorName(QPdfDocument::Error error)
{
    switch (error) {
    case QPdfDocument::Error::None:
        return QStringLiteral("None");
    case QPdfDocument::Error::Unknown:
        return QStringLiteral("Unknown");
    case QPdfDocument::Error::DataNotYetAvailable:
        return QStringLiteral("DataNotYetAvailable");
    case QPdfDocument::Error::FileNotFound:
        return QStringLiteral("FileNotFound");
    case QPdfDocument::Error::InvalidFileFormat:
        return QStringLiteral("InvalidFileFormat");
    case QPdfDocument::Error::IncorrectPassword:
        return QStringLiteral("IncorrectPassword");
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return QStringLiteral("UnsupportedSecurityScheme");
    }
    return QStringLiteral("Unknown");
}

QString pdfErrorDescription(QPdfDocument::Error error)
{
    switch (error) {
    case QPdfDocument::Error::FileNotFound:
        return QStringLiteral("fichier introuvable");
    case QPdfDocument::Error::InvalidFileFormat:
        return QStringLiteral("le contenu n'est pas un PDF valide");
    case QPdfDocument::Error::IncorrectPassword:
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return QStringLiteral("document protégé");
    case QPdfDocument::Error::DataNotYetAvailable:
        return QStringLiteral("contenu incomplet");
    default:
        return QStringLiteral("erreur inconnue");
    }
}
} // namespace

DocumentViewer::DocumentViewer(QWidget* parent)
    : QStackedWidget(parent)
    , m_prompt(new QLabel(this))
    , m_text(new QPlainTextEdit(this))
    , m_picture(new ZoomablePictureView(this))
    , m_pdfView(new QPdfView(this))
    , m_pdf(new QPdfDocument(this))
    , m_unreadable(new QWidget(this))
    , m_path(new QLabel(m_unreadable))
{
    m_prompt->setAlignment(Qt::AlignCenter);
    m_prompt->setTextFormat(Qt::PlainText);
    m_prompt->setWordWrap(true);

    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->document()->setDocumentMargin(16);
    m_text->setFrameShape(QFrame::NoFrame);

    m_pdfView->setPageMode(QPdfView::PageMode::MultiPage);
    m_pdfView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_pdfView->setFocusPolicy(Qt::StrongFocus);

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

    addWidget(m_prompt);
    addWidget(m_text);
    addWidget(m_picture);
    addWidget(m_pdfView);
    addWidget(m_unreadable);

    // Queued: the outcome is handled once the reader has returned, never from inside it.
    connect(m_pdf, &QPdfDocument::statusChanged, this, &DocumentViewer::_pdfStatusChanged,
        Qt::QueuedConnection);
}

DocumentViewer::~DocumentViewer()
{
    // The reader lets go of the buffer before the buffer goes.
    m_pdf->close();
}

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
    const QImage picture = QImage::fromData(bytes);
    if (picture.isNull()) {
        showUnreadable(path);
        return false;
    }
    m_picture->setPicture(picture);
    setCurrentWidget(m_picture);
    return true;
}

void DocumentViewer::showPdf(QByteArray bytes, const std::optional<QString>& path)
{
    _closePdf();
    m_pdfBytes.setData(std::move(bytes));
    m_pdfBytes.open(QIODevice::ReadOnly);
    m_pdfPath = path;
    m_pdfPending = true;
    m_pdfView->setDocument(m_pdf);
    setCurrentWidget(m_pdfView);
    m_pdf->load(&m_pdfBytes);
    // A reader that settles within load() may say nothing more.
    QMetaObject::invokeMethod(this, &DocumentViewer::_pdfStatusChanged, Qt::QueuedConnection);
}

void DocumentViewer::showUnreadable(const std::optional<QString>& path)
{
    _closePdf();
    const bool hasPath = path && !path->isEmpty();
    m_path->setText(hasPath ? QStringLiteral("Chemin spécifié: ") + *path : QString());
    m_path->setVisible(hasPath);
    setCurrentWidget(m_unreadable);
}

QPdfDocument* DocumentViewer::shownPdf() const
{
    return page() == Page::pdf && m_pdf->status() == QPdfDocument::Status::Ready ? m_pdf : nullptr;
}

void DocumentViewer::_pdfStatusChanged()
{
    if (!m_pdfPending)
        return;
    switch (m_pdf->status()) {
    case QPdfDocument::Status::Ready:
        m_pdfPending = false;
        emit pdfShown();
        break;
    case QPdfDocument::Status::Error: {
        m_pdfPending = false;
        const QPdfDocument::Error error = m_pdf->error();
        const std::optional<QString> path = m_pdfPath;
        showUnreadable(path);
        emit pdfFailed(pdfErrorName(error), pdfErrorDescription(error));
        break;
    }
    default:
        break;
    }
}

void DocumentViewer::_closePdf()
{
    m_pdfPending = false;
    if (m_pdf->status() != QPdfDocument::Status::Null)
        m_pdf->close();
    m_pdfView->setDocument(nullptr);
    m_pdfBytes.close();
    m_pdfBytes.setData(QByteArray());
}
