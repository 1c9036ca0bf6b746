/*
 * Shows an attachment either as a zoomable picture or as PDF pages, chosen once in the constructor
 * from the first bytes. For a picture, wheel events on the scroll area's viewport pass through
 * eventFilter() to zoomBy(), which updates the zoom factor and has _renderPicture() scale the
 * original again.
 */
#include "presentation/widgets/record_tabs/billing/attachment_preview_dialog.h"

#include "config/themes/record_look.h"
#include "data/platform/pdf_pages.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/ink_keeper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

AttachmentPreviewDialog::AttachmentPreviewDialog(
    const QString& title, QByteArray content, QWidget* parent)
    : QDialog(parent)
    , m_content(std::move(content))
{
    const QString shownTitle = title.isEmpty() ? QStringLiteral("Aperçu du document") : title;
    setWindowTitle(shownTitle);
    resize(800, 700);
    auto* close = new QPushButton(this);
    InkKeeper::keepGlyph(close, AppIcon::Glyph::close, LookInk::buttonText());
    close->setToolTip(QStringLiteral("Fermer"));
    close->setFlat(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* caption = new QLabel(shownTitle, this);
    caption->setTextFormat(Qt::PlainText);
    auto* bar = new QHBoxLayout;
    bar->addWidget(close);
    bar->addWidget(caption, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(bar);
    // Reads m_content, since the parameter was moved into it.
    column->addWidget(isLikelyImage(m_content) ? _buildPicture() : _buildPdf(), 1);
    applyRecordLook(this);
}

bool AttachmentPreviewDialog::isLikelyImage(const QByteArray& content)
{
    if (content.size() <= 3)
        return false;
    return content.startsWith("\x89PNG") || content.startsWith("\xFF\xD8\xFF")
        || content.startsWith("GIF8") || content.startsWith("BM");
}

QWidget* AttachmentPreviewDialog::_buildPicture()
{
    m_isPicture = true;
    // If the bytes cannot be decoded the picture stays null, and _renderPicture() leaves the label
    // empty.
    m_picture.loadFromData(m_content);
    m_pictureLabel = new QLabel;
    m_pictureLabel->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setWidget(m_pictureLabel);
    // The viewport receives the wheel events first; without the filter they would scroll the
    // picture instead of zooming it.
    m_scroll->viewport()->installEventFilter(this);
    _renderPicture();
    return m_scroll;
}

QWidget* AttachmentPreviewDialog::_buildPdf()
{
    PdfPages* pages = PdfPagesFactory::createPages(this);
    if (!pages) {
        auto* unreadable = new QLabel(QStringLiteral("Impossible d'afficher le document."), this);
        unreadable->setAlignment(Qt::AlignCenter);
        return unreadable;
    }
    pages->load(m_content);
    return pages->widget();
}

void AttachmentPreviewDialog::zoomBy(double factor)
{
    if (!m_isPicture)
        return;
    // From 4.5, a step of 1.25 would give 5.625 and is held at 5. The wheel's 0.8 is the inverse
    // of 1.25, so a step down undoes a step up unless a limit cut it.
    m_zoom = std::clamp(m_zoom * factor, 1.0, largestZoom);
    _renderPicture();
}

void AttachmentPreviewDialog::_renderPicture()
{
    if (m_picture.isNull())
        return;
    // A 1600 x 1200 picture fits as 760 x 570 and at zoom 2 is drawn at 1520 x 1140. Smaller
    // pictures are enlarged to fit. Scaling from the original each time avoids adding up blur.
    const QSize fit = m_picture.size().scaled(QSize(760, 620), Qt::KeepAspectRatio);
    m_pictureLabel->setPixmap(
        m_picture.scaled(fit * m_zoom, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The scroll area does not resize its widget by default, so the label must take the pixmap's
    // size for the scroll bars to follow.
    m_pictureLabel->adjustSize();
}

bool AttachmentPreviewDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        zoomBy(wheel->angleDelta().y() > 0 ? 1.25 : 0.8);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
